/*
 * Builds the plain components a ViewerContext refers to and gives them the sizes a real window
 * would have.
 */
#include "support/plain_context.h"

namespace test {

// Members initialize in declaration order, so DriverLog exists before this capture and every part
// exists before Context binds them.
PlainContext::PlainContext()
    : CreateDriver([log = DriverLog](unsigned) { return MakeFakeDriver(FakeDriverConfig{}, log); }),
      Context{State,
              Environment,
              Random,
              Clock,
              Application,
              CreateDriver,
              {CameraLabel, HoverLabel, StatusBar, Memo, Panel, PresentTarget, Frame},
              &Editor} {
  Panel.SetBounds(0, 0, 640, 480);
  for (int width : {80, 50, 50, 80, 50}) StatusBar.Panels.push_back({width, ""});
  Frame.SetBounds(197, 117, 640, 518);
  Frame.ClientHeight = 499;
}

}  // namespace test
