/*
 * Checks the file helpers against a temporary folder. Reads find a backslash path in any case and
 * respect a byte limit. Missing files, folders, pipes and names with an embedded NUL are all
 * refused. Writes create or truncate, and a failed write leaves the old contents alone.
 */
#include "platform/os/file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

TEST(OsFile, ReadsWholeFileThroughCaseBlindPathWithinLimit) {
  test::TempDir dir;
  // The six bytes include a NUL, a CR LF pair and 0xFF, so a read that stopped at NUL or changed
  // line breaks would not compare equal.
  const std::string bytes("a\0b\r\n\xFF", 6);
  dir.Write("Dir/file.bin", bytes);
  const std::string path = dir.Path() + "\\DIR\\File.BIN";

  EXPECT_TRUE(os::FileExists(path));
  EXPECT_EQ(os::FileLength(path), 6u);
  EXPECT_EQ(os::ReadWholeFile(path), bytes);
  EXPECT_EQ(os::ReadWholeFile(path, 6), bytes);
  // A limit of 5, one below the 6-byte length, gives no contents at all rather than a shortened
  // read.
  EXPECT_EQ(os::ReadWholeFile(path, 5), std::nullopt);
}

TEST(OsFile, RefusesMissingFilesFoldersAndPipes) {
  test::TempDir dir;
  fs::create_directory(dir / "folder");
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
  dir.Write("file", "x");
  const std::string names[] = {"missing", "folder", "pipe", std::string("file\0.x", 7)};
  for (const std::string& name : names) {
    const std::string path = dir / name;
    EXPECT_FALSE(os::FileExists(path)) << name;
    EXPECT_EQ(os::FileLength(path), std::nullopt) << name;
    EXPECT_EQ(os::ReadWholeFile(path), std::nullopt) << name;  // a pipe must not block
  }
}

TEST(OsFile, WriteWholeFileCreatesAndTruncates) {
  test::TempDir dir;
  ASSERT_TRUE(os::WriteWholeFile(dir / "out.txt", "longer contents"));
  ASSERT_TRUE(os::WriteWholeFile(dir.Path() + "\\OUT.TXT", "short"));
  EXPECT_EQ(dir.Read("out.txt"), "short");
  EXPECT_FALSE(os::WriteWholeFile(dir / "no/such/folder/out.txt", "x"));
  EXPECT_FALSE(os::WriteWholeFile(dir / std::string("out.txt\0.bak", 12), "x"));
  EXPECT_EQ(dir.Read("out.txt"), "short");
}

}  // namespace
