// The viewer started on damaged scenes: whatever is broken, it neither crashes nor trips a sanitizer,
// shows the motion files' errors where they apply, and still answers and closes afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "app/Unit2.h"
#include "frontends/cli/cli.h"
#include "session/headless.h"
#include "support/child_process.h"
#include "support/damaged_scenes.h"
#include "support/hostile_folders.h"
#include "support/sanitizer.h"
#include "support/small_demo.h"
#include "support/temp_dir.h"
#include "support/viewer_tour.h"

namespace {

void ExpectSurvives(const test::SceneDamage& damage) {
  SCOPED_TRACE(damage.Name);
  test::TempDir root;
  test::CopySmallDemo(root.Path());
  damage.Apply(root.Path());
  test::CurrentDirScope cwd(root.Path());
  session::HeadlessSession session;
  session.Start();
  test::TourScenes(session);
  if (!damage.ExpectedError.empty()) {
    const auto& errors = session.Errors();
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(),
                            [&](const std::string& e) { return e.find(damage.ExpectedError) != std::string::npos; }))
        << "expected an error with \"" << damage.ExpectedError << "\", got " << errors.size() << " errors"
        << (errors.empty() ? "" : ", the first \"" + errors.front() + "\"");
  }
  // Still running: it answers the close command as it would on any scene.
  ASSERT_FALSE(session.Closed());
  EXPECT_TRUE(session.ShortCut(ui::CtrlKey('Q')));
  EXPECT_TRUE(session.Closed());
}

TEST(DamagedScenes, TheUndamagedDemoShowsNoError) {
  test::TempDir root;
  test::CopySmallDemo(root.Path());
  test::CurrentDirScope cwd(root.Path());
  session::HeadlessSession session;
  session.Start();
  test::TourScenes(session);
  EXPECT_TRUE(session.Errors().empty()) << session.Errors().front();
  EXPECT_TRUE(session.GetViewer().State.ModelMesh->Loaded);
}

std::string DamageName(const ::testing::TestParamInfo<test::FileDamage>& info) {
  static const char* const kNames[] = {"Missing", "Emptied", "CutInHalf", "OneByteShort"};
  return kNames[static_cast<int>(info.param)];
}

class FileDamages : public ::testing::TestWithParam<test::FileDamage> {};

TEST_P(FileDamages, EveryFileInTurn) {
  for (const test::SceneDamage& damage : test::FileDamages(GetParam())) ExpectSurvives(damage);
}

INSTANTIATE_TEST_SUITE_P(DamagedScenes, FileDamages,
                         ::testing::Values(test::FileDamage::Missing, test::FileDamage::Emptied,
                                           test::FileDamage::CutInHalf, test::FileDamage::OneByteShort),
                         DamageName);

TEST(DamagedScenes, DamagedContents) {
  for (const test::SceneDamage& damage : test::ContentDamages()) ExpectSurvives(damage);
}

// Every file below a folder with its bytes, links as where they lead.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> files;
  for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
    const std::string name = fs::relative(it->path(), folder).generic_string();
    if (it->is_symlink()) {
      files[name] = "-> " + fs::read_symlink(it->path()).string();
      it.disable_recursion_pending();
    } else if (it->is_regular_file()) {
      std::ifstream in(it->path(), std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      files[name] = bytes.str();
    } else {
      files[name] = "folder";
    }
  }
  return files;
}

// What a person does with a folder they were sent: starts the viewer in it, tours the scenes (the
// key-shape export included), opens the editor on the first scene and saves, exports the key shapes
// and checks the scenes with korvel. Gives every error shown and what korvel printed.
std::string UseTheFolder(const std::string& root) {
  test::CurrentDirScope cwd(root);
  std::string said;
  {
    session::HeadlessSession session;
    session.Start();
    test::TourScenes(session);
    session.KeyUp(ui::key::F(1), 0);
    if (!session.GetViewer().Form2->Visible) session.ShortCut(ui::CtrlKey('D'));
    session.ClickButton("EnvOK");
    for (const std::string& error : session.Errors()) said += error + "\n";
    session.ShortCut(ui::CtrlKey('Q'));
  }
  std::ostringstream out, err;
  cli::Run({"export", "10"}, out, err);
  cli::Run({"check"}, out, err);
  return said + out.str() + err.str();
}

// Limits a hostile folder must stay under: far above what the small demo needs, far below what the
// attacks cost without their defences (gigabytes, minutes). The memory limit leaves room under 1 GB:
// one scene's budget of 512 MB and what loading it takes on the way, never two scenes at once. Under
// the address sanitizer the limits only show that memory and time stay bounded.
constexpr std::uint64_t kMaxPeakBytes = (test::kUnderAddressSanitizer ? 2048ull : 768ull) * 1024 * 1024;
constexpr double kMaxProcessorSeconds = test::kUnderAddressSanitizer ? 600 : 60;
// Wall time on a machine shared with other builds and tests stretches far beyond the processor time.
constexpr double kMaxSeconds = 5 * kMaxProcessorSeconds;

// One test for each attack, named after it, so that each can be run and timed on its own.
class HostileFolderAttacks : public ::testing::TestWithParam<std::size_t> {};

std::string AttackName(const ::testing::TestParamInfo<std::size_t>& info) {
  const std::vector<test::HostileFolder> attacks = test::HostileFolders();
  std::string name;
  for (const char c : attacks[info.param].Name)
    if (std::isalnum(static_cast<unsigned char>(c)) != 0) name += c;
    else if (c == ' ' && !name.empty() && name.back() != '_') name += '_';
  return name;
}

TEST_P(HostileFolderAttacks, NothingOutsideChangesAndMemoryAndTimeStayBounded) {
  const test::HostileFolder attack = test::HostileFolders()[GetParam()];
  test::TempDir base;
  const std::string root = base / "downloaded", outside = base / "home";
  std::filesystem::create_directories(root);
  test::CopySmallDemo(root);
  test::WriteOwnFiles(outside);
  attack.Plant(root, outside);
  const auto outside_before = Snapshot(outside);

  const test::ChildRun run = test::RunInChild([&] { return UseTheFolder(root); });
  // What each attack cost, for the table of attacks (the processor time tells on a busy machine).
  std::printf("attack: %-92s %5.0f MB %6.2f s, %6.2f s of processor time\n", attack.Name.c_str(),
              static_cast<double>(run.PeakBytes) / (1024.0 * 1024.0), run.Seconds, run.CpuSeconds);
  std::fflush(stdout);
  EXPECT_TRUE(run.Finished) << run.Output;
  EXPECT_LT(run.PeakBytes, kMaxPeakBytes);
  EXPECT_LT(run.CpuSeconds, kMaxProcessorSeconds);
  EXPECT_LT(run.Seconds, kMaxSeconds);
  EXPECT_EQ(Snapshot(outside), outside_before);
  std::vector<std::string> beside;
  for (const auto& entry : std::filesystem::directory_iterator(base.Path())) beside.push_back(entry.path().filename().string());
  std::sort(beside.begin(), beside.end());
  EXPECT_EQ(beside, (std::vector<std::string>{"downloaded", "home"}));
  // Nothing read through a link out of the folder is ever quoted.
  EXPECT_EQ(run.Output.find("alias ll="), std::string::npos) << run.Output;
  if (!attack.ExpectedError.empty()) {
    EXPECT_NE(run.Output.find(attack.ExpectedError), std::string::npos) << run.Output;
  }
}

INSTANTIATE_TEST_SUITE_P(HostileFolders, HostileFolderAttacks, ::testing::Range<std::size_t>(0, test::HostileFolders().size()),
                         AttackName);

// A scene's settings file far over its limit is refused from its size: neither the viewer nor the
// check reads it, so the memory it takes stays near that of the demo, not the file's.
TEST(HostileFolders, AnOversizedEnvIniIsRefusedWithoutBeingRead) {
  test::TempDir root;
  test::CopySmallDemo(root.Path());
  std::filesystem::resize_file(root / "dir10/env.ini", 250u * 1024 * 1024);
  const test::ChildRun run = test::RunInChild([&] { return UseTheFolder(root.Path()); });
  EXPECT_TRUE(run.Finished) << run.Output;
  EXPECT_NE(run.Output.find("env.ini は開けません"), std::string::npos) << run.Output;
  if (!test::kUnderAddressSanitizer) {
    EXPECT_LT(run.PeakBytes, 64u * 1024 * 1024);
  }
}

TEST(HostileFolders, KorvelDemoWritesNothingThroughAPlantedLink) {
  test::TempDir base;
  const std::string root = base / "demo", outside = base / "home";
  test::WriteOwnFiles(outside);
  std::filesystem::create_directories(root);
  std::filesystem::create_symlink(outside, root + "/sys");
  const auto before = Snapshot(outside);
  std::ostringstream out, err;
  EXPECT_EQ(cli::Run({"demo", "--force", root}, out, err), 1);
  EXPECT_NE(err.str().find("sys"), std::string::npos) << err.str();
  EXPECT_EQ(Snapshot(outside), before);
}

}  // namespace
