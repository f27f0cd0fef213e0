/*
 * Takes a snapshot through Save Picture in a headless session and checks three things: the PNG it
 * writes, the file name it suggests, and how it answers a cancel or a place that cannot be
 * written. The dialog hook records the suggested path and returns whatever target holds at the
 * moment of the call, so clearing target stands for a cancel.
 */
#include <gtest/gtest.h>

#include <regex>

#include "app/Unit1.h"
#include "session/headless.h"
#include "support/env_scope.h"
#include "support/scene_files.h"
#include "support/temp_dir.h"

namespace {

// The big-endian 32-bit number at offset in bytes.
unsigned BigEndian(const std::string& bytes, size_t offset) {
  unsigned value = 0;
  // Shifts in one byte at a time, cast through unsigned char so bytes of 0x80 and up add no sign
  // bits; bytes 00 00 02 80 give 640.
  for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
  return value;
}

TEST(SavePicture, WritesTheLastFrameAsA640By480PngWhereThePersonSays) {
  test::TempDir root, home;
  const test::CurrentDirScope cwd(root.Path());
  test::WriteScene(root, 10);
  const test::EnvScope in_home("HOME", home.Path());
  home.Write("Pictures/.keep", "");

  session::HeadlessSession session;
  session.Start();
  session.Idle(2);
  std::string suggested;
  std::string target = root / "shot.png";
  session.GetViewer().Application.ChooseSaveFileHook = [&](const std::string&, const std::string& path) {
    suggested = path;
    return target;
  };
  ASSERT_TRUE(session.ShortCut(static_cast<ui::ShortCut>(ui::CtrlKey('S') | ui::kShortCutShift)));
  const std::string png = root.Read("shot.png");
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // In the PNG layout the IHDR width and height sit at bytes 16 and 20, after the 8-byte signature
  // and the chunk's length and type.
  EXPECT_EQ(BigEndian(png, 16), 640u);
  EXPECT_EQ(BigEndian(png, 20), 480u);
  EXPECT_TRUE(std::regex_match(suggested, std::regex(home.Path() + "/Pictures/dir10-\\d{4}-\\d\\d-\\d\\d-\\d{6}\\.png")))
      << suggested;
  EXPECT_TRUE(session.MessageBoxes().empty());

  // Cancelled: nothing; a place that cannot be written: a message naming it.
  target.clear();
  ASSERT_TRUE(session.ClickMenu("FileSavePicture"));
  EXPECT_TRUE(session.MessageBoxes().empty());
  target = root / "no/such/folder/shot.png";
  ASSERT_TRUE(session.ClickMenu("FileSavePicture"));
  ASSERT_EQ(session.MessageBoxes().size(), 1u);
  EXPECT_NE(session.MessageBoxes()[0].Text.find(target), std::string::npos);
}

}  // namespace
