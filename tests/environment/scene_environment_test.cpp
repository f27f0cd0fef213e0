/*
 * Checks how a scene's environment is read from the three text files of one folder: env.ini for
 * named floats, motion.txt for each motion's step count, rate and key shapes, and marray.txt for a
 * 6 by 4 table of motion choices. Each test writes a full scene with test::WriteScene under a
 * temporary root, may damage or replace a file, then reads dir10 through ReadSceneEnvironment,
 * whose failures arrive as ui::Error texts. TryReadSceneEnvironment and ReadSceneEnvironmentBytes
 * report the same failures as structured errors instead. The fixture's env lives across reads
 * within a test, so a second read shows which values a new scene overwrites and which survive.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "environment/scene_environment.h"
#include "platform/ui/errors.h"
#include "support/scene_files.h"

namespace {

class SceneEnvironmentRead : public ::testing::Test {
 protected:
  // Reads dir10 below the temporary root; returns the error text, or "" when it succeeded.
  std::string Read() {
    try {
      ReadSceneEnvironment(env, root.Path(), "dir10");
      return "";
    } catch (const ui::Error& e) {
      return e.what();
    }
  }
  std::string MotionPath() const { return root.Path() + "/dir10/motion.txt"; }

  // env is not cleared between Read calls within a test, so a later read lands on top of an
  // earlier one.
  test::TempDir root;
  SceneEnvironment env;
};

TEST_F(SceneEnvironmentRead, FillsEveryCellTheFilesHoldAndNothingElse) {
  test::WriteScene(root, 10);
  ASSERT_EQ(Read(), "");
  EXPECT_EQ(env.LX, 1.0f);
  EXPECT_EQ(env.LY, 2.0f);
  EXPECT_EQ(env.LZ, 3.0f);
  EXPECT_EQ(env.Pitch, 0.25f);
  EXPECT_EQ(env.Yaw, 0.5f);
  EXPECT_EQ(env.Dist, 4.0f);
  for (int m = 0; m < kFileMotions; ++m) {
    EXPECT_EQ(env.MotionSteps[m], m + 1);
    EXPECT_EQ(env.MotionRates[m], static_cast<float>(m) + 0.5f);
    // The files hold fewer slots than the table, so slots from kFileSlots on stay 0; motion m,
    // slot s holds 100 m + s, e.g. motion 2, slot 3 holds 203.
    for (int slot = 0; slot < kFileSlots; ++slot) EXPECT_EQ(env.MotionKeys[m][slot], 100 * m + slot);
    for (int slot = kFileSlots; slot < kMotionSlots; ++slot) EXPECT_EQ(env.MotionKeys[m][slot], 0);
  }
  // Motions the file has no lines for keep a zero step count.
  for (int m = kFileMotions; m < kMotionCount; ++m) EXPECT_EQ(env.MotionSteps[m], 0);
  // The written table numbers its 24 cells in row order modulo 11, e.g. alternative 5, point 3 is
  // 23 % 11 = 1.
  for (int k = 0; k < 6; ++k)
    for (int p = 0; p < 4; ++p) EXPECT_EQ(env.MotionSelect[k][p], (k * 4 + p) % 11);
}

TEST_F(SceneEnvironmentRead, AByteOrderMarkBeforeTheFirstLineIsSkipped) {
  test::WriteScene(root, 10);
  for (const char* file : {"dir10/env.ini", "dir10/motion.txt", "dir10/marray.txt"})
    root.Write(file, "\xEF\xBB\xBF" + root.Read(file));
  ASSERT_EQ(Read(), "");
  EXPECT_EQ(env.LX, 1.0f);
  EXPECT_EQ(env.MotionSteps[0], 1);
  EXPECT_EQ(env.MotionSelect[0][0], 0);
  EXPECT_EQ(env.MotionSelect[5][3], 1);
}

TEST_F(SceneEnvironmentRead, EnvIniIsLenient) {
  // Key names in any case, other sections and keys ignored, bad numbers and missing keys read as 0.
  test::WriteScene(root, 10,
                   "[Other]\nLX=9\n[env]\nlx = 1.5\nLY=abc\nLZ=2\nPITCH=\nCP3Z=-0.125\nExtra=7\n");
  // The LX=9 under [Other] is not taken, and the lowercase [env] section still counts.
  ASSERT_EQ(Read(), "");
  EXPECT_EQ(env.LX, 1.5f);
  EXPECT_EQ(env.LY, 0.0f);
  EXPECT_EQ(env.LZ, 2.0f);
  EXPECT_EQ(env.Pitch, 0.0f);
  // Dist has no line at all and still reads as 0.
  EXPECT_EQ(env.Dist, 0.0f);
  EXPECT_EQ(env.CP3Z, -0.125f);

  // Without env.ini every value reads as 0, also over a previous scene's values.
  std::remove((root.Path() + "/dir10/env.ini").c_str());
  ASSERT_EQ(Read(), "");
  // kEnvironmentKeys pairs each key name with a pointer to its float member, so this covers every
  // key without naming them.
  for (const EnvironmentKey& key : kEnvironmentKeys) EXPECT_EQ(env.*key.Member, 0.0f) << key.Name;
}

TEST_F(SceneEnvironmentRead, EmptyMotionLinesReadAsZeroAndLabelsAreNeverRead) {
  test::WriteScene(root, 10);
  ASSERT_EQ(Read(), "");  // the previous scene's values
  auto lines = test::MotionLines();
  for (int m = 0; m < kFileMotions; ++m) lines[static_cast<size_t>(18 * (m + 1))] = "not a number";
  // Empty lines in motion.txt read as 0, unlike marray.txt, where an empty line is an error (see
  // the last error case).
  lines[18 + 1] = "";   // motion 0's step count
  lines[18 + 2] = "";   // motion 0's speed
  lines[18 + 3] = "";   // motion 0's first key shape
  lines[5] = "";        // a label
  root.Write("dir10/motion.txt", test::CrLf(lines));
  ASSERT_EQ(Read(), "");
  EXPECT_EQ(env.MotionSteps[0], 0);
  EXPECT_EQ(env.MotionRates[0], 0.0f);
  EXPECT_EQ(env.MotionKeys[0][0], 0);
  EXPECT_EQ(env.MotionKeys[0][1], 1);
}

TEST_F(SceneEnvironmentRead, ErrorsNameTheFileTheLineOrTheText) {
  struct Case {
    const char* name;
    std::function<void(const test::TempDir&)> damage;
    std::string expected;
    // The named error behind the text.
    SceneTableProblem problem;
    const char* file;
    int line;
    const char* field;
  };
  // The message text joins the path with slashes, while the structured File checked below uses
  // backslashes.
  const std::string dir = root.Path() + "/dir10/";
  // Builds a damage step that rewrites motion.txt with one line replaced.
  auto motion_with = [](size_t line, const char* text) {
    return [line, text](const test::TempDir& r) {
      auto lines = test::MotionLines();
      lines[line] = text;
      r.Write("dir10/motion.txt", test::CrLf(lines));
    };
  };
  const Case cases[] = {
      {"motion.txt missing", [](const test::TempDir& r) { std::remove((r.Path() + "/dir10/motion.txt").c_str()); },
       "ファイル " + dir + "motion.txt は開けません", SceneTableProblem::CannotOpen, "motion.txt", 0, ""},
      {"marray.txt missing", [](const test::TempDir& r) { std::remove((r.Path() + "/dir10/marray.txt").c_str()); },
       "ファイル " + dir + "marray.txt は開けません", SceneTableProblem::CannotOpen, "marray.txt", 0, ""},
      {"motion.txt short",
       [](const test::TempDir& r) {
         auto lines = test::MotionLines();
         // Dropping the last line makes the read fail at index 215, which is 18 × 11 + 3 + 14,
         // slot 14 of motion 10.
         lines.pop_back();
         r.Write("dir10/motion.txt", test::CrLf(lines));
       },
       "リストのインデックスが範囲を超えています (215)", SceneTableProblem::MissingLine, "motion.txt", 215,
       "slot 14 of motion 10"},
      {"marray.txt short",
       [](const test::TempDir& r) {
         auto lines = test::SelectLines();
         // Keeping 10 lines fails at index 10, the cell 2 × 4 + 2, alternative 2, point 2.
         lines.resize(10);
         r.Write("dir10/marray.txt", test::CrLf(lines));
       },
       "リストのインデックスが範囲を超えています (10)", SceneTableProblem::MissingLine, "marray.txt", 10,
       "the motion of alternative 2, point 2"},
      {"step count not an integer", motion_with(19, "1.5"), "'1.5' は整数ではありません", SceneTableProblem::NotInteger,
       "motion.txt", 19, "the step count of motion 0"},
      {"speed not a number", motion_with(20, "fast"), "'fast' は浮動小数点数ではありません", SceneTableProblem::NotFloat,
       "motion.txt", 20, "the rate of motion 0"},
      {"key shape not an integer", motion_with(21, "x"), "'x' は整数ではありません", SceneTableProblem::NotInteger,
       "motion.txt", 21, "slot 0 of motion 0"},
      {"marray.txt empty line",
       [](const test::TempDir& r) {
         auto lines = test::SelectLines();
         // Index 3 is alternative 0, point 3; here an empty line is rejected as not an integer.
         lines[3] = "";
         r.Write("dir10/marray.txt", test::CrLf(lines));
       },
       "'' は整数ではありません", SceneTableProblem::NotInteger, "marray.txt", 3, "the motion of alternative 0, point 3"},
  };
  for (const Case& c : cases) {
    // Each case starts from a whole scene again so one case's damage does not reach the next.
    test::WriteScene(root, 10);
    c.damage(root);
    EXPECT_EQ(Read(), c.expected) << c.name;
    // A fresh table for the structured reader, whose error must name the problem, file, line and
    // field behind the text.
    SceneEnvironment fresh;
    const auto error = TryReadSceneEnvironment(fresh, root.Path(), "dir10");
    ASSERT_TRUE(error.has_value()) << c.name;
    EXPECT_EQ(error->Problem, c.problem) << c.name;
    EXPECT_EQ(error->File, root.Path() + "\\dir10\\" + c.file) << c.name;
    EXPECT_EQ(error->Line, c.line) << c.name;
    EXPECT_EQ(error->Field, c.field) << c.name;
  }
}

TEST_F(SceneEnvironmentRead, AFailureKeepsTheCellsReadBeforeItAndThePreviousValuesAfter) {
  test::WriteScene(root, 10);
  ASSERT_EQ(Read(), "");  // the previous scene: motion m, slot s holds 100 m + s
  // The new scene: every key shape +1, env.ini changed, and line 215 (motion 10's last slot) missing.
  auto lines = test::MotionLines();
  // Every new key shape is one more than before: motion m, slot s becomes 100 m + s + 1.
  for (int m = 0; m < kFileMotions; ++m)
    for (int slot = 0; slot < kFileSlots; ++slot)
      lines[static_cast<size_t>(18 * (m + 1) + 3 + slot)] = std::to_string(100 * m + slot + 1);
  lines.pop_back();
  root.Write("dir10/motion.txt", test::CrLf(lines));
  root.Write("dir10/env.ini", "[ENV]\nLX=7\n");
  // 24 lines of 5 would fill every cell of the select table if it were read.
  root.Write("dir10/marray.txt", test::CrLf(std::vector<std::string>(24, "5")));

  EXPECT_EQ(Read(), "リストのインデックスが範囲を超えています (215)");
  // env.ini is read before motion.txt, so its new LX is kept and the Dist it no longer holds reads
  // as 0.
  EXPECT_EQ(env.LX, 7.0f);
  EXPECT_EQ(env.Dist, 0.0f);
  EXPECT_EQ(env.MotionKeys[0][0], 1);
  // Slot 13 of motion 10 took the new value 100 × 10 + 13 + 1 = 1014.
  EXPECT_EQ(env.MotionKeys[10][13], 1014);  // line 214, the last one there
  // Slot 14 was not reached and keeps its old 100 × 10 + 14 = 1014, where the new scene would have
  // put 1015.
  EXPECT_EQ(env.MotionKeys[10][14], 1014);  // line 215: still the previous scene's value
  // marray.txt comes after motion.txt, so after the failure its cells keep the previous 0 instead
  // of 5.
  EXPECT_EQ(env.MotionSelect[0][0], 0);     // marray.txt was not read
}

TEST_F(SceneEnvironmentRead, LinesPastTheTablesAreIgnored) {
  test::WriteScene(root, 10);
  auto select = test::SelectLines();
  // Six extra lines on the select table and one on motion.txt must not cause an error.
  for (int i = 0; i < 6; ++i) select.push_back("garbage");
  root.Write("dir10/marray.txt", test::CrLf(select));
  auto motion = test::MotionLines();
  motion.push_back("garbage");
  root.Write("dir10/motion.txt", test::CrLf(motion));
  EXPECT_EQ(Read(), "");
}

}  // namespace

namespace {

// The bytes entry point reads what the folder reader reads, and judges sizes and missing files alike.
TEST_F(SceneEnvironmentRead, TheBytesOfTheFilesReadAsTheFilesDo) {
  test::WriteScene(root, 10);
  ASSERT_EQ(Read(), "");
  SceneEnvironment from_bytes;
  // The three files' contents as read from disk, in env.ini, motion.txt, marray.txt order.
  SceneTableBytes files{root.Read("dir10/env.ini"), root.Read("dir10/motion.txt"), root.Read("dir10/marray.txt")};
  // An empty optional means the bytes read without error.
  ASSERT_FALSE(ReadSceneEnvironmentBytes(from_bytes, files, root.Path(), "dir10").has_value());
  EXPECT_EQ(from_bytes.LX, env.LX);
  EXPECT_EQ(from_bytes.Dist, env.Dist);
  EXPECT_EQ(from_bytes.MotionKeys, env.MotionKeys);
  EXPECT_EQ(from_bytes.MotionRates, env.MotionRates);
  EXPECT_EQ(from_bytes.MotionSelect, env.MotionSelect);

  struct Case {
    const char* name;
    std::function<void(SceneTableBytes&)> change;
    std::optional<std::string> refused;  // the file named in the error
  };
  // One byte over kMaxSceneTextBytes.
  const std::string too_large(kMaxSceneTextBytes + 1, ' ');
  // A missing env.ini is accepted, as the folder reader takes it as all zeros; every other change
  // is refused as CannotOpen naming the file, including an env.ini that holds a NUL byte.
  const Case cases[] = {
      {"no env.ini", [](SceneTableBytes& b) { b.EnvIni.reset(); }, std::nullopt},
      {"env.ini too large", [&](SceneTableBytes& b) { b.EnvIni = too_large; }, "env.ini"},
      {"env.ini with NULs", [](SceneTableBytes& b) { b.EnvIni = std::string("[ENV]\0LX=1", 10); }, "env.ini"},
      {"no motion.txt", [](SceneTableBytes& b) { b.Motion.reset(); }, "motion.txt"},
      {"marray.txt too large", [&](SceneTableBytes& b) { b.Select = too_large; }, "marray.txt"},
  };
  for (const Case& c : cases) {
    // Each case changes its own copy, so changes do not add up.
    SceneTableBytes changed = files;
    c.change(changed);
    SceneEnvironment fresh;
    const auto error = ReadSceneEnvironmentBytes(fresh, changed, root.Path(), "dir10");
    ASSERT_EQ(error.has_value(), c.refused.has_value()) << c.name;
    if (error) {
      EXPECT_EQ(error->Problem, SceneTableProblem::CannotOpen) << c.name;
      EXPECT_EQ(error->File, root.Path() + "\\dir10\\" + *c.refused) << c.name;
    }
  }
}

}  // namespace
