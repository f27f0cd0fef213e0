// Save refuses what the viewer would not read back, naming the field or cell and writing nothing;
// the error boxes of scene files carry their reason below the specified text.
#include <gtest/gtest.h>

#include "app/Unit1.h"
#include "app/Unit2.h"
#include "app/editor_hints.h"
#include "session/headless.h"
#include "support/scene_files.h"
#include "support/temp_dir.h"

namespace {

class EditorChecks : public ::testing::Test {
 protected:
  void SetUp() override {
    test::WriteScene(root, 10);
    root.Write("develop.txt", "");
    session.Start();
    ASSERT_TRUE(session.ShortCut(ui::CtrlKey('D')));
    files = Files();
  }
  std::string Files() { return root.Read("dir10/env.ini") + root.Read("dir10/motion.txt") + root.Read("dir10/marray.txt"); }

  test::TempDir root;
  test::CurrentDirScope cwd{root.Path()};
  session::HeadlessSession session;
  std::string files;
};

TEST_F(EditorChecks, ANumberCellHoldingWordsIsRefusedByNameAndNothingIsWritten) {
  const struct {
    const char* grid;
    int col, row;
    const char* text;
    const char* error;   // the viewer's own first line
    const char* detail;  // the cell, named below it
  } cases[] = {
      {"Grid1", 3, 1, "many", "'many' は整数ではありません", "motion.txt, column 3, row 1: the step count of motion 2 must be a whole number"},
      {"Grid1", 1, 2, "fast", "'fast' は浮動小数点数ではありません", "motion.txt, column 1, row 2: the rate of motion 0 must be a decimal number"},
      {"Grid1", 2, 5, "2.5", "'2.5' は整数ではありません", "motion.txt, column 2, row 5: slot 2 of motion 1 must be a whole number"},
      {"Grid2", 1, 2, "x", "'x' は整数ではありません", "marray.txt, column 1, row 2: the motion of alternative 1, point 2 must be a whole number"},
      {"Grid2", 0, 0, "11", "'11' is no motion: 0 to 10", "marray.txt, column 0, row 0: the motion of alternative 0, point 0 must be a motion from 0 to 10"},
      {"Grid2", 5, 3, "-1", "'-1' is no motion: 0 to 10", "marray.txt, column 5, row 3: the motion of alternative 5, point 3 must be a motion"},
  };
  for (const auto& c : cases) {
    const auto& grid = *session.GetViewer().Form2->Find<ui::StringGrid>(c.grid);
    const std::string old = grid.Cell(c.col, c.row);
    ASSERT_TRUE(session.EditCell(c.grid, c.col, c.row, c.text));
    const size_t before = session.Errors().size();
    ASSERT_TRUE(session.ClickButton("EnvOK"));
    ASSERT_EQ(session.Errors().size(), before + 1) << c.text;
    EXPECT_EQ(session.Errors().back(), c.error);
    EXPECT_NE(session.ErrorDetails().back().find(c.detail), std::string::npos) << session.ErrorDetails().back();
    EXPECT_NE(session.ErrorDetails().back().find("Nothing was written"), std::string::npos);
    EXPECT_EQ(Files(), files) << c.text;
    ASSERT_TRUE(session.EditCell(c.grid, c.col, c.row, old));
  }
  // A table put right saves; its labels ("label5", "motion 1") are words and stay free text.
  ASSERT_TRUE(session.EditCell("Grid1", 3, 1, "7"));
  const size_t before = session.Errors().size();
  ASSERT_TRUE(session.ClickButton("EnvOK"));
  EXPECT_EQ(session.Errors().size(), before);
  EXPECT_NE(Files(), files);
  EXPECT_EQ(session.Form().StatusBar1.Panels[4].Text, "Saved dir10: env.ini, motion.txt, marray.txt");
}

TEST_F(EditorChecks, AnEditFieldThatIsNoNumberIsNamed) {
  ASSERT_TRUE(session.EditText("CP2Y", "up"));
  ASSERT_TRUE(session.ClickButton("EnvOK"));
  ASSERT_EQ(session.Errors().size(), 1u);
  EXPECT_EQ(session.Errors()[0], "'up' は浮動小数点数ではありません");
  EXPECT_EQ(session.ErrorDetails()[0], "Not saved: CP2Y: control point 2, y must be a decimal number, not 'up'. Nothing was written.");
  EXPECT_EQ(Files(), files);
  EXPECT_EQ(session.Form().StatusBar1.Panels[4].Text, "");  // nothing was saved
}

TEST(EditorHints, EveryFieldAndCellSaysWhatItIs) {
  EXPECT_EQ(EditFieldHint("CP0X"), "CP0X: control point 0, x");
  EXPECT_EQ(EditFieldHint("CP3Z"), "CP3Z: control point 3, z");
  EXPECT_EQ(EditFieldHint("LY"), "LY: the point the starting view looks at, y");
  EXPECT_EQ(EditFieldHint("Dist"), "Dist: the starting view's distance from the point it looks at");
  EXPECT_EQ(EditFieldHint("Other"), "Other");
  EXPECT_EQ(MotionCellHint(3, 1), "motion.txt, column 3, row 1: the step count of motion 2");
  EXPECT_EQ(MotionCellHint(0, 4), "motion.txt, column 0, row 4: a label");
  EXPECT_EQ(SelectCellHint(2, 3), "marray.txt, column 2, row 3: the motion of alternative 2, point 3");
}

// A scene file the viewer refuses: the box's first line stays the specified text, the reason (file,
// line, field) and the advice to run korvel check come below it, and the state keeps them apart.
TEST(ErrorDetails, ASceneFileErrorCarriesItsPlaceAndTheCheckCommand) {
  test::TempDir root;
  const test::CurrentDirScope cwd(root.Path());
  test::WriteScene(root, 10);
  test::WriteScene(root, 20);
  std::vector<std::string> lines = test::MotionLines();
  lines[18 * 3 + 1] = "many";  // column 3, row 1: the step count of motion 2
  root.Write("dir20/motion.txt", test::CrLf(lines));
  session::HeadlessSession session;
  session.Start();
  session.KeyUp(ui::key::F(2), 0);
  ASSERT_EQ(session.Errors().size(), 1u);
  EXPECT_EQ(session.Errors()[0], "'many' は整数ではありません");
  ASSERT_EQ(session.ErrorDetails().size(), 1u);
  const std::string& detail = session.ErrorDetails()[0];
  EXPECT_NE(detail.find("dir20/motion.txt: line 56:"), std::string::npos) << detail;
  EXPECT_NE(detail.find("the step count of motion 2 is not a whole number"), std::string::npos) << detail;
  EXPECT_NE(detail.find("korvel check 20"), std::string::npos) << detail;
}

}  // namespace
