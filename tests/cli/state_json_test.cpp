#include "session/state_json.h"

#include <gtest/gtest.h>

#include "session/headless.h"
#include "support/scene_files.h"
#include "support/temp_dir.h"

namespace {

// Counters and times near the top of their 32-bit range, and table entries past nine digits, come
// back exactly, as integers.
TEST(CliStateJson, WholeNumbersAreWrittenExactly) {
  test::TempDir root;
  test::WriteScene(root, 10);
  test::CurrentDirScope cwd(root.Path());
  session::HeadlessSession session;
  session.Start();
  ViewerState& s = session.GetViewer().State;
  s.FrameCount = 4294967295u;
  s.FpsBaseFrame = 4294967291u;
  s.FpsSampleTime = 4294967040u;
  s.FpsBaseTime = 1000000001u;
  session.GetViewer().Environment.MotionSteps[3] = 2147483647;
  session.GetViewer().Environment.MotionSelect[5][3] = -2147483647;
  const std::string json = session::StateJson(session);
  for (const char* expected :
       {"\"FrameCount\": 4294967295", "\"FpsBaseFrame\": 4294967291", "\"FpsSampleTime\": 4294967040",
        "\"FpsBaseTime\": 1000000001", "2147483647", "-2147483647", "\"SceneId\": 10,"})
    EXPECT_NE(json.find(expected), std::string::npos) << expected;
  EXPECT_EQ(json.find("e+"), std::string::npos);
}

}  // namespace
