/*
 * Checks how a headless session sets up its graphics device through a fake driver, whose logged
 * creation attempts, message boxes, presentation parameters and status bar are compared against
 * each parameter case. The fallback order checked is hardware with behaviour 0x40, then hardware
 * with 0x20, then reference with 0x20, and a message box appears only when no device results. Two
 * further tests check that a failing present leads to one reset per idle pass without stopping the
 * loop, and that Ctrl+Q releases the device and Direct3D object, after which late events leave the
 * frame count alone.
 */
#include <gtest/gtest.h>

#include "app/Unit1.h"
#include "session/headless.h"
#include "support/fake_driver.h"
#include "support/scene_files.h"
#include "support/temp_dir.h"

namespace {

using gfx::DeviceType;
using test::FakeDriverConfig;

// One parameter row: no_driver makes CreateDriver return nullptr, config sets the fake driver's
// outcomes, and expected_tries lists the (device type, behaviour) pairs in the order they must be
// logged.
struct DeviceCase {
  const char* name;
  bool no_driver;
  FakeDriverConfig config;
  std::vector<test::FakeDriverLog::Try> expected_tries;
  const char* message;  // nullptr: no message box
};

class DeviceSetup : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(DeviceSetup, FallsBackInOrderAndReportsOnlyTotalFailure) {
  const DeviceCase& c = GetParam();
  test::TempDir root;
  test::WriteScene(root, 10);
  test::CurrentDirScope cwd(root.Path());
  auto log = std::make_shared<test::FakeDriverLog>();
  session::HeadlessOptions options;
  // Captures c and log by reference; both outlive the session, which is declared after them and so
  // destroyed first. The unsigned argument is ignored.
  options.CreateDriver = [&](unsigned) -> std::unique_ptr<gfx::Driver> {
    if (c.no_driver) return nullptr;
    return test::MakeFakeDriver(c.config, log);
  };
  session::HeadlessSession session(options);
  session.Start();
  // Three idle passes: with a device each pass presents once, so the success branch expects three
  // presents, while the failure branch expects FrameCount 3 with none.
  session.Idle(3);

  const ViewerState& s = session.GetViewer().State;
  // ASSERT, not EXPECT, so the element loop below never indexes past the log.
  ASSERT_EQ(log->Tries.size(), c.expected_tries.size());
  for (size_t i = 0; i < c.expected_tries.size(); ++i) {
    EXPECT_EQ(log->Tries[i].Type, c.expected_tries[i].Type) << i;
    EXPECT_EQ(log->Tries[i].Behavior, c.expected_tries[i].Behavior) << i;
  }
  // Panel 3 reads "Scene:10" once the scene written above loads, and stays empty when setup stops
  // before the scene.
  const std::string scene_status = session.Form().StatusBar1.Panels[3].Text;
  if (c.message == nullptr) {
    EXPECT_TRUE(session.MessageBoxes().empty());
    ASSERT_NE(s.Device, nullptr);
    EXPECT_EQ(s.PresentParams.BackBufferWidth, 640u);
    EXPECT_EQ(s.PresentParams.BackBufferHeight, 480u);
    EXPECT_EQ(s.PresentParams.BackBufferFormat, gfx::Format::R5G6B5);  // the desktop's format
    EXPECT_EQ(s.PresentParams.AutoDepthStencilFormat, gfx::Format::D16);
    EXPECT_TRUE(s.PresentParams.Windowed);
    EXPECT_EQ(scene_status, "Scene:10");
    EXPECT_EQ(session.Form().Panel1Window.Presents, 3u);
  } else {
    ASSERT_EQ(session.MessageBoxes().size(), 1u);
    EXPECT_EQ(session.MessageBoxes()[0].Caption, "Error");
    EXPECT_EQ(session.MessageBoxes()[0].Text, c.message);
    EXPECT_EQ(s.Device, nullptr);
    // The Direct3D object exists whenever a driver was returned, even if the display mode or
    // device failed; only no_driver leaves it null.
    EXPECT_EQ(s.Direct3D != nullptr, !c.no_driver);
    EXPECT_EQ(scene_status, "");  // no shared resources, no scene
    // The window stays open and the loop runs, but nothing is drawn without a device.
    EXPECT_TRUE(s.Active);
    EXPECT_EQ(session.Form().Panel1Window.Presents, 0u);
    EXPECT_EQ(s.FrameCount, 3u);
  }
}

// Every attempt in order; the reference and none cases both run the whole list and differ only in
// whether the last one succeeds.
const std::vector<test::FakeDriverLog::Try> kAllTries = {{DeviceType::Hardware, 0x40},
                                                          {DeviceType::Hardware, 0x20},
                                                          {DeviceType::Reference, 0x20}};

// Judging by the expected tries, the first config flag makes the display mode query fail before
// any try, and the next three let the first, second or third try succeed. The last lambda names
// each instance after the case's name.
INSTANTIATE_TEST_SUITE_P(
    Tries, DeviceSetup,
    ::testing::Values(
        DeviceCase{"hardware", false, {false, true, true, true, false}, {{DeviceType::Hardware, 0x40}}, nullptr},
        DeviceCase{"software_vertex_processing", false, {false, false, true, true, false},
                   {{DeviceType::Hardware, 0x40}, {DeviceType::Hardware, 0x20}}, nullptr},
        DeviceCase{"reference", false, {false, false, false, true, false}, kAllTries, nullptr},
        DeviceCase{"none", false, {false, false, false, false, false}, kAllTries,
                   "Direct3Dデバイスの生成に失敗しました"},
        DeviceCase{"no_display_mode", false, {true, true, true, true, false}, {}, "画面モードの取得に失敗しました"},
        DeviceCase{"no_driver", true, {}, {}, "Direct3Dの作成に失敗しました"}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

// With every present failing, each of the four passes presents once and resets once; no message
// box appears and the frame count still reaches four.
TEST(DeviceReset, AFailedPresentResetsOncePerPassAndTheLoopGoesOn) {
  test::TempDir root;
  test::CurrentDirScope cwd(root.Path());
  auto log = std::make_shared<test::FakeDriverLog>();
  session::HeadlessOptions options;
  FakeDriverConfig config;
  config.PresentFails = true;
  options.CreateDriver = [&](unsigned) { return test::MakeFakeDriver(config, log); };
  session::HeadlessSession session(options);
  session.Start();
  session.Idle(4);
  EXPECT_EQ(log->Presents, 4);
  EXPECT_EQ(log->Resets, 4);
  EXPECT_TRUE(session.MessageBoxes().empty());
  EXPECT_EQ(session.GetViewer().State.FrameCount, 4u);
}

TEST(DeviceRelease, CloseReleasesTheDeviceOnceAndLaterEventsTouchNothing) {
  test::TempDir root;
  test::CurrentDirScope cwd(root.Path());
  // Default options, so the default driver must produce a device for the assert below to hold.
  session::HeadlessSession session;
  session.Start();
  session.Idle(2);
  ASSERT_NE(session.GetViewer().State.Device, nullptr);
  // Ctrl+Q is handled and closes the form; the same shortcut after closing returns false.
  EXPECT_TRUE(session.ShortCut(ui::CtrlKey('Q')));
  const ViewerState& s = session.GetViewer().State;
  EXPECT_TRUE(session.Closed());
  EXPECT_FALSE(s.Active);
  EXPECT_EQ(s.Device, nullptr);
  EXPECT_EQ(s.Direct3D, nullptr);
  // The components still exist for a front end that delivers late events; nothing reaches the logic.
  session.Idle(5);
  // Five idle passes, two timer ticks and a move after closing leave FrameCount at the 2 counted
  // before it.
  session.TimerTicks(2);
  session.MouseMove(10, 10, 0);
  EXPECT_FALSE(session.ShortCut(ui::CtrlKey('Q')));
  EXPECT_EQ(s.FrameCount, 2u);
}

}  // namespace
