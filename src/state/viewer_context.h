#pragma once
// What the viewer's logic works with: the process's records, its clock and application services, and
// the few parts of the two windows it reads or writes. The main window builds one from its own
// components; tests build one from plain components.
#include <cstdint>
#include <functional>
#include <memory>

#include "environment/scene_environment.h"
#include "mesh/morph.h"
#include "platform/gfx/device.h"
#include "platform/os/clock.h"
#include "platform/ui/application.h"
#include "platform/ui/components.h"
#include "state/viewer_state.h"

// Creates the object devices come from; nothing when it cannot be made.
using DriverFactory = std::function<std::unique_ptr<gfx::Driver>(unsigned version)>;

// The parts of the main window the logic writes, and the geometry it reads.
struct MainWindowParts {
  ui::Label& CameraLabel;             // the camera's distance and eye
  ui::Label& HoverLabel;              // the motion of the hovered control point
  ui::StatusBar& StatusBar;           // the scene shown, in panel 3
  ui::Memo& Memo;                     // the key shapes a load read
  const ui::Panel& Panel;             // the rendering panel: its size is the back buffer's
  gfx::PresentTarget& PresentTarget;  // where the device presents
  const ui::Form& Frame;              // the outer frame the button bar measures the cursor from
};

// The editor's parts the logic uses: its live camera readouts and its load action.
struct EditorParts {
  ui::Label &CX, &CY, &CZ, &LPitch, &LYaw, &LDist;
  ui::Action& LoadAll;
};

struct ViewerContext {
  ViewerState& State;
  SceneEnvironment& Environment;
  MotionRandom& Random;  // the motion draw generator of this process
  os::Clock& Clock;
  ui::Application& Application;
  const DriverFactory& CreateDriver;
  MainWindowParts Window;
  EditorParts* Editor = nullptr;  // none until the editor exists

  // The system's millisecond clock.
  std::uint32_t TimeGetTime() const { return Clock.NowMs(); }
  // What the model's morph reads and writes, from the records above.
  MorphInputs MorphContext() const;
};
