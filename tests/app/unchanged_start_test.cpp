#include <gtest/gtest.h>

#include "app/Unit1.h"
#include "platform/gfx/reference/reference_device.h"
#include "platform/os/thread_pool.h"
#include "session/headless.h"
#include "support/breathing_frames.h"
#include "support/small_demo.h"
#include "support/temp_dir.h"

// The viewer on the reference device puts the unchanged start of a breathing scene's frame (the clear
// and the background) back from a copy; its pictures are byte for byte those of drawing every frame
// whole.
namespace {

gfx::ReferenceDevice* Reference(session::HeadlessSession& session) {
  return dynamic_cast<gfx::ReferenceDevice*>(session.GetViewer().State.Device.get());
}

TEST(UnchangedStart, ABreathingSceneLooksAsDrawnWholeOnOneAndTwoThreads) {
  test::CurrentDirScope cwd(test::SmallDemoRoot());
  for (const unsigned threads : {1u, 2u}) {
    SCOPED_TRACE(threads);
    os::ThreadPool pool(threads);
    session::HeadlessSession put_back, whole;
    put_back.Start();
    whole.Start();
    gfx::ReferenceDevice* device = Reference(put_back);
    gfx::ReferenceDevice* whole_device = Reference(whole);
    ASSERT_TRUE(device && whole_device);
    device->UsePool(&pool);
    whole_device->UseThreads(false);
    whole_device->Frames().Enable(false);
    // The debug view adds the control points and the camera's centre after the model.
    test::ExpectFramesAsDrawnWhole(put_back, whole, 14, [&](int frame) {
      put_back.GetViewer().State.Debug = whole.GetViewer().State.Debug = frame >= 10;
    });
    EXPECT_GE(device->Frames().Restores(), 12u);
    EXPECT_EQ(whole_device->Frames().Restores(), 0u);
  }
}

}  // namespace
