/*
 * Tests the confined writers: os::WriteInside writes one file only if its path stays inside a root
 * folder, os::StagedWrites stages several files and puts them in place together on Commit, and
 * os::CreateFoldersInside makes folders under the same rule. Outcomes are checked by reading bytes
 * back and by listing folders, so a leftover temporary file shows up as an extra entry. The fault
 * tests install a global hook with os::SetWriteFaultHook that fails one numbered step per run, and
 * must clear it with an empty hook before the next check.
 */
#include "platform/os/safe_write.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/os/write_faults.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Reads the whole file as raw bytes; the child runs use it on plain paths to build their answer
// strings.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Sorted, so the result can be compared with a fixed list whatever order the directory gives; any
// leftover temporary file appears as an extra name.
std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A scene root inside the test folder, and a file outside it that links may name.
struct Planted {
  test::TempDir dir;
  // Declared after dir, so dir exists when this path and the next are built from it.
  std::string root = dir / "root";
  std::string outside = dir / "outside.txt";
  Planted() {
    dir.Write("root/scene/keep.txt", "kept");
    dir.Write("outside.txt", "precious");
    dir.Write("elsewhere/file.txt", "other");
  }
};

TEST(SafeWrite, ReplacesAndCreatesKeepingModeAndLeavingNoTemporaryFiles) {
  test::TempDir dir;
  dir.Write("Settings.ini", "old");
  ASSERT_EQ(chmod((dir / "Settings.ini").c_str(), 0640), 0);

  // The name uses a backslash and other letter case, yet it must reach the existing Settings.ini
  // and keep its 0640 mode (owner read and write, group read).
  ASSERT_TRUE(os::WriteInside(dir.Path(), dir.Path() + "\\SETTINGS.INI", "new contents"));
  EXPECT_EQ(dir.Read("Settings.ini"), "new contents");
  EXPECT_EQ(fs::status(dir / "Settings.ini").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  ASSERT_TRUE(os::WriteInside(dir.Path(), dir / "created.txt", "fresh"));
  EXPECT_EQ(dir.Read("created.txt"), "fresh");
  // An empty root confines the write to the target's own folder.
  ASSERT_TRUE(os::WriteInside("", dir / "own-folder.txt", "x"));  // no root: the file's own folder
  // Exactly the three files: a temporary file left by any of the three writes would make a fourth
  // entry.
  EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"Settings.ini", "created.txt", "own-folder.txt"}));
}

TEST(SafeWrite, RefusesEveryWayOutOfTheRootAndEveryLinkedName) {
  struct Case {
    const char* name;
    void (*plant)(const Planted&);
    const char* target;  // below the root
  };
  const Case cases[] = {
      {"link to a file outside", [](const Planted& p) { fs::create_symlink(p.outside, p.root + "/scene/0.vdt"); },
       "scene/0.vdt"},
      {"link to a file inside", [](const Planted& p) { fs::create_symlink("keep.txt", p.root + "/scene/link.txt"); },
       "scene/link.txt"},
      {"dangling link", [](const Planted& p) { fs::create_symlink(p.root + "/../new.txt", p.root + "/scene/new.txt"); },
       "scene/new.txt"},
      {"folder link outside", [](const Planted& p) { fs::create_symlink(p.dir / "elsewhere", p.root + "/dir10"); },
       "dir10/file.txt"},
      {"dot-dot out", [](const Planted&) {}, "scene/../../outside.txt"},
      {"a folder, not a file", [](const Planted&) {}, "scene"},
      {"missing folder", [](const Planted&) {}, "nowhere/file.txt"},
  };
  // A fresh Planted per case, so links planted by one case never affect another.
  for (const Case& c : cases) {
    Planted p;
    c.plant(p);
    const std::string target = p.root + "/" + c.target;
    EXPECT_FALSE(os::WriteInside(p.root, target, "#!/bin/sh\n")) << c.name;
    EXPECT_EQ(p.dir.Read("outside.txt"), "precious") << c.name;
    EXPECT_EQ(p.dir.Read("elsewhere/file.txt"), "other") << c.name;
    EXPECT_EQ(p.dir.Read("root/scene/keep.txt"), "kept") << c.name;
    EXPECT_FALSE(fs::exists(p.dir / "new.txt")) << c.name;
    // The scene folder holds keep.txt, plus the planted link when the target itself is a link; any
    // other count means a refused write still created something.
    EXPECT_EQ(Entries(p.root + "/scene").size(), fs::is_symlink(fs::symlink_status(target)) ? 2u : 1u) << c.name;
  }
  // A folder link that stays inside the root is fine.
  Planted p;
  // The relative target scene resolves inside the root, so writing through the link is allowed and
  // lands in scene/0.vdt.
  fs::create_symlink("scene", p.root + "/dir11");
  EXPECT_TRUE(os::WriteInside(p.root, p.root + "/dir11/0.vdt", "data"));
  EXPECT_EQ(p.dir.Read("root/scene/0.vdt"), "data");
}

TEST(SafeWrite, AGroupIsPutInPlaceWholeOrNotAtAll) {
  test::TempDir dir;
  dir.Write("0.idt", "old idt");
  dir.Write("0.vdt", "old vdt");
  {
    // The scope ends without Commit, so the one file that was staged must be dropped along with
    // its temporary copy.
    os::StagedWrites writes(dir.Path());
    ASSERT_TRUE(writes.Stage(dir / "0.idt", "new idt"));
    ASSERT_FALSE(writes.Stage(dir / "missing/0.vdt", "new vdt"));
    // Not committed: nothing changes and no temporary file stays.
  }
  EXPECT_EQ(dir.Read("0.idt"), "old idt");
  EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"0.idt", "0.vdt"}));

  os::StagedWrites writes(dir.Path());
  ASSERT_TRUE(writes.Stage(dir / "0.idt", "new idt"));
  ASSERT_TRUE(writes.Stage(dir / "0.vdt", "new vdt"));
  // Staging leaves the target untouched; only Commit replaces it.
  EXPECT_EQ(dir.Read("0.idt"), "old idt");
  ASSERT_TRUE(writes.Commit());
  EXPECT_EQ(dir.Read("0.idt"), "new idt");
  EXPECT_EQ(dir.Read("0.vdt"), "new vdt");
  EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"0.idt", "0.vdt"}));
}

TEST(SafeWrite, AReadOnlyFolderTakesWritableFilesInPlaceOnlyWhenAsked) {
  test::TempDir dir;
  dir.Write("ro/env.ini", "old");
  dir.Write("ro/twice.txt", "old");
  // A hard link outside ro gives twice.txt a second name, so an in-place rewrite would also change
  // second-name.txt.
  ASSERT_EQ(link((dir / "ro/twice.txt").c_str(), (dir / "second-name.txt").c_str()), 0);
  // With ro read-only no temporary file can be created beside a target, so only the in-place
  // fallback can succeed.
  ASSERT_EQ(chmod((dir / "ro").c_str(), 0555), 0);

  // Each answer as a letter, from a child that meets the folder's permissions as a user does.
  const test::ChildRun run = test::RunInChild([&] {
    // Run as an ordinary user, because root would ignore the 0555 mode.
    if (!test::BecomeOrdinaryUser(dir.Path())) return std::string("cannot drop privileges");
    std::string answers;
    const auto answer = [&](bool ok) { answers += ok ? 'y' : 'n'; };
    answer(os::WriteInside(dir.Path(), dir / "ro/env.ini", "new"));
    answers += ReadFile(dir / "ro/env.ini");
    answer(os::WriteInside(dir.Path(), dir / "ro/env.ini", "new", os::WriteFallback::kInPlace));
    answers += ReadFile(dir / "ro/env.ini");
    // Not a new file, and not a file with a second name (which could lie anywhere).
    answer(os::WriteInside(dir.Path(), dir / "ro/created.txt", "x", os::WriteFallback::kInPlace));
    answer(os::WriteInside(dir.Path(), dir / "ro/twice.txt", "new", os::WriteFallback::kInPlace));
    return answers;
  });
  ASSERT_TRUE(run.Finished);
  // Read as: plain write refused (n) with old bytes left, in-place write accepted (y) with new
  // bytes, new file refused (n), twice-linked file refused (n).
  EXPECT_EQ(run.Output, "noldynewnn");
  EXPECT_EQ(dir.Read("second-name.txt"), "old");
  ASSERT_EQ(chmod((dir / "ro").c_str(), 0755), 0);
}

// The in-place rewrite of a read-only folder's files, failing at each step in turn (the reservation
// of the new length stands for a full disk): every file keeps its bytes and its length.
TEST(SafeWrite, AnInPlaceGroupFailingAtAnyStepLeavesEveryFileAsItWas) {
  test::TempDir dir;
  dir.Write("ro/env.ini", "old env, longer than the new one");
  dir.Write("ro/motion.txt", "old");
  ASSERT_EQ(chmod((dir / "ro").c_str(), 0555), 0);
  const test::ChildRun run = test::RunInChild([&] {
    if (!test::BecomeOrdinaryUser(dir.Path())) return std::string("cannot drop privileges");
    std::string answers;
    // Each pass fails the step numbered fail_at. Each file has two steps, so passes 0 to 3 fail
    // and pass 4 is the first with no failing step.
    for (int fail_at = 0;; ++fail_at) {
      int steps = 0;
      os::SetWriteFaultHook([&](os::WriteStep step, std::string_view) {
        // Only the steps of the rewrite: the temporary file is refused by the folder itself.
        return step == os::WriteStep::kCreate || steps++ != fail_at;
      });
      os::StagedWrites writes(dir.Path());
      const bool ok = writes.Stage(dir / "ro/env.ini", "new env", os::WriteFallback::kInPlace) &&
                      writes.Stage(dir / "ro/motion.txt", "new, longer motions", os::WriteFallback::kInPlace) &&
                      writes.Commit();
      os::SetWriteFaultHook({});
      answers += (ok ? "y:" : "n:") + ReadFile(dir / "ro/env.ini") + "|" + ReadFile(dir / "ro/motion.txt") + "\n";
      // Stops at the first success; the cap of 10 keeps a writer that never succeeds from looping
      // for ever.
      if (ok || fail_at > 10) break;
    }
    return answers;
  });
  ASSERT_TRUE(run.Finished);
  // Two steps for each file: reserve the length, write.
  EXPECT_EQ(run.Output,
            "n:old env, longer than the new one|old\n"
            "n:old env, longer than the new one|old\n"
            "n:old env, longer than the new one|old\n"
            "n:old env, longer than the new one|old\n"
            "y:new env|new, longer motions\n");
  ASSERT_EQ(chmod((dir / "ro").c_str(), 0755), 0);
}

// The steps of an ordinary group, failing each in turn: nothing changes and no temporary file stays,
// whether the target existed or is new.
TEST(SafeWrite, AGroupFailingAtAnyStepLeavesEveryTargetAsItWas) {
  test::TempDir dir;
  dir.Write("0.idt", "old idt");
  for (int fail_at = 0;; ++fail_at) {
    int steps = 0;
    // Every step counts here. Two files of four steps each make steps 0 to 7, so fail_at 8 is the
    // first pass that fails none.
    os::SetWriteFaultHook([&](os::WriteStep, std::string_view) { return steps++ != fail_at; });
    bool ok = false;
    {
      os::StagedWrites writes(dir.Path());
      ok = writes.Stage(dir / "0.idt", "new idt") && writes.Stage(dir / "0.vdt", "new vdt") && writes.Commit();
    }
    os::SetWriteFaultHook({});
    if (ok) {
      EXPECT_EQ(fail_at, 8);  // made, written, synced, put in place: twice
      break;
    }
    EXPECT_EQ(dir.Read("0.idt"), "old idt") << fail_at;
    // Only the old file: the temporary files are gone and 0.vdt was never created.
    EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"0.idt"})) << fail_at;
    ASSERT_LT(fail_at, 20);
  }
  EXPECT_EQ(dir.Read("0.idt"), "new idt");
  EXPECT_EQ(dir.Read("0.vdt"), "new vdt");
  EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"0.idt", "0.vdt"}));
}

TEST(SafeWrite, CreatesFoldersInsideOnly) {
  Planted p;
  EXPECT_TRUE(os::CreateFoldersInside(p.root, p.root + "/a/b/c"));
  EXPECT_TRUE(fs::is_directory(p.root + "/a/b/c"));
  // Asking again for folders that already exist still succeeds.
  EXPECT_TRUE(os::CreateFoldersInside(p.root, p.root + "/a/b/c"));
  fs::create_symlink(p.dir / "elsewhere", p.root + "/out");
  // The path goes through a link that leads outside the root, so it is refused.
  EXPECT_FALSE(os::CreateFoldersInside(p.root, p.root + "/out/made"));
  EXPECT_FALSE(os::CreateFoldersInside(p.root, p.root + "/../made"));
  // Neither refused call created anything, whether through the link or beside the root.
  EXPECT_FALSE(fs::exists(p.dir / "elsewhere/made"));
  EXPECT_FALSE(fs::exists(p.dir / "made"));
}

}  // namespace
