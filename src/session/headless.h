#pragma once
// The viewer without a window: the same start-up, handlers and frame loop as korvel-view, driven
// through the components, with a clock that moves only with the idle passes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/viewer.h"
#include "app/viewer_host.h"
#include "platform/gfx/image.h"
#include "platform/os/clock.h"
#include "platform/ui/application.h"
#include "platform/ui/components.h"
#include "platform/ui/keys.h"

namespace session {

struct MessageBoxRecord {
  std::string Caption, Text;
};

struct HeadlessOptions {
  std::uint32_t ClockStart = 0;
  std::uint32_t MsPerPass = 16;
  // Whether the system's driver may make the OpenGL device (tries 1 and 2 of the set-up); without
  // it only the reference device is made.
  bool OpenGL = false;
  // The file that keeps the recent start folders; empty: none is kept.
  std::string RecentFoldersFile;
  // Creates the device driver; empty for the system's own.
  std::function<std::unique_ptr<gfx::Driver>(unsigned)> CreateDriver;
};

class HeadlessSession {
 public:
  explicit HeadlessSession(HeadlessOptions options = {});

  // Starts the viewer in the current directory, as korvel-view does.
  void Start();
  // Restarts the viewer in another start folder, as File > Open Folder... does.
  ViewerHost::OpenResult OpenFolder(const std::string& folder);
  // N idle passes; the clock advances before each.
  void Idle(int passes);
  void SetMsPerPass(std::uint32_t ms) { ms_per_pass_ = ms; }
  // A key release to the main window.
  void KeyUp(ui::KeyCode key, ui::ShiftState shift);
  // A shortcut as the menu handles it; false when no enabled entry has it.
  bool ShortCut(ui::ShortCut shortcut);
  // A menu entry clicked by name: false when there is none, or it cannot be reached (hidden or
  // disabled, or under such a menu).
  bool ClickMenu(const std::string& name);
  void TimerTicks(int ticks);
  // The editor window as its user works it: an edit field gets a text, a cell that is not fixed gets
  // a text, a button is clicked. False when there is no such control or the editor is hidden.
  bool EditText(const std::string& name, const std::string& text);
  bool EditCell(const std::string& grid, int col, int row, const std::string& text);
  bool ClickButton(const std::string& name);
  void MoveCursor(int x, int y) { cursor_ = {x, y}; }
  // What the person picks when the viewer asks for a folder (File > Open Folder...); empty: cancel.
  void SetChosenFolder(std::string path) { chosen_folder_ = std::move(path); }
  void MouseDown(ui::MouseButton button, int x, int y, ui::ShiftState shift);
  void MouseMove(int x, int y, ui::ShiftState shift);
  void MouseUp(ui::MouseButton button, int x, int y, ui::ShiftState shift);
  void Wheel(bool up);

  // The running viewer; a restart replaces it.
  Viewer& GetViewer() { return host_.Current(); }
  TForm1& Form() { return *host_.Current().Form1; }
  ViewerHost& Host() { return host_; }
  bool Closed() const;
  os::ManualClock& Clock() { return clock_; }
  // The last presented frame (read back from a device that presents it itself); a 640 x 480 black
  // picture before the first.
  gfx::Image LastFrame() const;

  const std::vector<std::string>& Errors() const { return errors_; }
  // Beside each of Errors, the reason it carried (file, line, field, what to do); empty for none.
  const std::vector<std::string>& ErrorDetails() const { return error_details_; }
  const std::vector<MessageBoxRecord>& MessageBoxes() const { return message_boxes_; }
  const std::vector<std::string>& ShellOpened() const { return shell_opened_; }

 private:
  // The editor's component of that name and kind while the editor is shown, else nothing.
  template <class T>
  T* EditorControl(const std::string& name) const;
  // Moves the cursor to (x, y) and hands the rendering panel to deliver, as one event.
  void PanelEvent(int x, int y, const std::function<void(ui::Panel&)>& deliver);
  // Runs an event handler of the running viewer, then a restart it asked for.
  void Deliver(const std::function<void()>& handler);
  void InstallHooks(ui::Application& app);

  os::ManualClock clock_;
  std::uint32_t ms_per_pass_;
  ViewerHost host_;
  ui::Point cursor_{0, 0};
  std::string chosen_folder_;
  std::vector<std::string> errors_;
  std::vector<std::string> error_details_;
  std::vector<MessageBoxRecord> message_boxes_;
  std::vector<std::string> shell_opened_;
};

}  // namespace session
