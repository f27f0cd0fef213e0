#pragma once
// Two viewer sessions on the same breathing scene, one putting the unchanged start of each frame back
// and one drawing every frame whole: frame after frame, their pictures are the same and move.
#include <gtest/gtest.h>

#include <functional>

#include "app/Unit1.h"
#include "session/headless.h"

namespace test {

// Starts the first demo scene on both (past the first frame-rate figure, which drives the breathing),
// then plays the frames; before(frame) runs before each.
inline void ExpectFramesAsDrawnWhole(session::HeadlessSession& put_back, session::HeadlessSession& whole, int frames,
                                     const std::function<void(int)>& before = nullptr) {
  for (session::HeadlessSession* session : {&put_back, &whole}) {
    session->KeyUp(ui::key::F(1), 0);
    session->Idle(30);
  }
  gfx::Image last;
  for (int frame = 0; frame < frames; ++frame) {
    if (before) before(frame);
    put_back.Idle(1);
    whole.Idle(1);
    const gfx::Image picture = put_back.LastFrame();
    ASSERT_TRUE(picture.Pixels == whole.LastFrame().Pixels) << "frame " << frame;
    if (frame > 0) {
      EXPECT_TRUE(picture.Pixels != last.Pixels) << "frame " << frame << " did not move";
    }
    last = picture;
  }
}

}  // namespace test
