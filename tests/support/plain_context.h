#pragma once
// A ViewerContext made of plain components, with no window, no scene folder and no change of
// directory: what the logic below the forms needs to be driven on its own.
#include <memory>

#include "platform/os/clock.h"
#include "state/viewer_context.h"
#include "support/fake_driver.h"

namespace test {

// The present target of a panel that keeps nothing.
class NullPresentTarget final : public gfx::PresentTarget {
 public:
  void ShowFrame(const gfx::Image&) override {}
};

class PlainContext {
 public:
  // A 640 x 480 panel in a frame at (197, 117) with a 19-pixel frame above the client area, five
  // status-bar panels, an editor, and a driver whose devices are reference devices.
  PlainContext();

  ViewerState State;
  SceneEnvironment Environment;
  MotionRandom Random;
  os::ManualClock Clock{1000};
  ui::Application Application;
  std::shared_ptr<FakeDriverLog> DriverLog = std::make_shared<FakeDriverLog>();
  DriverFactory CreateDriver;
  ui::Label CameraLabel{"Label1"}, HoverLabel{"Label2"};
  ui::StatusBar StatusBar{"StatusBar1"};
  ui::Memo Memo{"Memo1"};
  ui::Panel Panel{"Panel1"};
  NullPresentTarget PresentTarget;
  ui::Form Frame{"Form1"};
  ui::Label CX{"CX"}, CY{"CY"}, CZ{"CZ"}, LPitch{"LPitch"}, LYaw{"LYaw"}, LDist{"LDist"};
  ui::Action LoadAll{"LoadAll"};
  EditorParts Editor{CX, CY, CZ, LPitch, LYaw, LDist, LoadAll};
  ViewerContext Context;
};

}  // namespace test
