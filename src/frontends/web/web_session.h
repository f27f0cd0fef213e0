#pragma once
// The viewer as the browser page runs it: a headless session in a start folder of the page's file
// system, driven by the page's events written as script lines, with idle passes from the page's
// animation frames. korvel.run restarts it and plays a script with the injected clock, exactly as
// korvel render --script does, so the page's state JSON equals the native one.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/web/device_choice.h"
#include "session/headless.h"

namespace web {

class WebSession {
 public:
  // The devices the viewer may take, from the next start on.
  void SetDeviceChoice(DeviceChoice choice) { device_choice_ = choice; }
  // Ends the viewer running now (UnInit) and starts a fresh one in root, as a new start there would.
  // False when root cannot be entered; the page then has no viewer.
  bool Start(const std::string& root);
  // A newly opened start folder: the running viewer restarts there through the viewer host, as File >
  // Open Folder... does on the desktop (without one, a fresh start there). Empty, or why not.
  std::string Open(const std::string& root);
  // Ends the viewer, as File > Close does from the outside.
  void Stop();
  // The start folder gained scene folders: the Scenes menu lists them.
  void SceneFoldersChanged();
  // One idle pass of the live page; the clock moves by the milliseconds since the last pass.
  void LivePass(std::uint32_t elapsed_ms);
  // Script lines run against the running viewer (the page's own events). The messages of lines
  // that failed or could not be parsed; empty when all went well.
  std::string Command(std::string_view lines);
  // A fresh start in the current start folder, then the script.
  std::string Run(std::string_view script);

  bool Running() const { return session_ != nullptr && !session_->Closed(); }
  const std::string& Root() const { return root_; }
  session::HeadlessSession* Session() { return session_.get(); }
  // The state JSON of korvel render --state; "null" without a viewer.
  std::string State();
  // The last presented frame (640 x 480) as PNG bytes.
  std::string Picture();
  // The same frame as RGBA bytes for the canvas, and how many presents so far brought a new picture
  // (a repeated frame is not copied again).
  const std::vector<std::uint8_t>& Rgba();
  unsigned Pictures() const;
  // The running viewer's device, named as the desktop's log names it; empty without one.
  std::string Device();
  // Whether that device draws straight into the page's canvas (WebGL): then nothing is copied there.
  bool DrawsOnCanvas();
  // The main window's menu bar as JSON: per item Name, Caption, Shortcut, Visible, Enabled, Checked
  // and Items.
  std::string Menus();
  // The message boxes and errors shown since the last call, as JSON [{Caption, Text, Error}].
  std::string TakeMessages();

  // The environment editor as the page builds its window (editor_layout.h); "null" without one.
  std::string EditorLayout();
  // What a person does in the editor's window, with texts exactly as typed. False when the editor
  // is not shown or has no such control.
  bool EditText(const std::string& name, const std::string& text);
  bool EditCell(const std::string& grid, int col, int row, const std::string& text);
  bool ClickButton(const std::string& name);
  // The window's own close box: hides it and leaves the debug view as it is.
  void HideEditor();

 private:
  std::string root_;
  DeviceChoice device_choice_ = DeviceChoice::Graded;
  std::unique_ptr<session::HeadlessSession> session_;
  std::size_t boxes_taken_ = 0, errors_taken_ = 0;
  std::vector<std::uint8_t> rgba_;
};

}  // namespace web
