/*
 * Wraps one headless viewer session for the page, kept in session_ together with the current root
 * and counts of messages already handed out. Start always replaces any session with a fresh one,
 * so Run begins from scratch each time. Command and Open, by contrast, act on the running session.
 * Reads made when no session exists answer with a neutral value: null, an empty array, or a 640 x
 * 480 frame of zero colour bits.
 */
#include "frontends/web/web_session.h"

#include <sstream>

#include "app/Unit1.h"
#include "app/Unit2.h"
#include "frontends/web/editor_layout.h"
#include "platform/gfx/driver/driver.h"
#include "platform/gfx/image.h"
#include "platform/gfx/opengl/opengl_device.h"
#include "platform/os/path.h"
#include "session/json_writer.h"
#include "session/key_names.h"
#include "session/script.h"
#include "session/script_runner.h"
#include "session/state_json.h"

namespace web {

namespace {

void WriteMenu(session::JsonWriter& w, const std::vector<ui::MenuItem*>& items) {
  w.BeginArray();
  for (const ui::MenuItem* item : items) {
    w.BeginObject();
    w.Key("Name").String(item->Name);
    w.Key("Caption").String(item->Caption);
    w.Key("Shortcut").String(session::ShortCutName(item->Shortcut));
    w.Key("Visible").Bool(item->Visible);
    w.Key("Enabled").Bool(item->Enabled);
    w.Key("Checked").Bool(item->Checked);
    w.Key("Items");
    // Each submenu is written the same way, so an item without subitems gets an empty Items array.
    WriteMenu(w, item->Items);
    w.EndObject();
  }
  w.EndArray();
}

}  // namespace

bool WebSession::Start(const std::string& root) {
  // The old session is dropped before the directory changes, so a refused root leaves no session
  // running.
  Stop();
  if (!os::SetCurrentDir(root)) return false;
  root_ = root;
  // The counts index into the new session's lists, so they restart at zero.
  boxes_taken_ = errors_taken_ = 0;
  session_ = std::make_unique<session::HeadlessSession>(OptionsFor(device_choice_));
  session_->Start();
  return true;
}

std::string WebSession::Open(const std::string& root) {
  // With no running session, opening is a fresh Start; otherwise the session opens the folder
  // itself, and root_ changes only when it succeeds.
  if (!Running()) return Start(root) ? std::string() : "cannot enter " + root;
  const ViewerHost::OpenResult opened = session_->OpenFolder(root);
  if (!opened.Opened) return opened.Reason;
  root_ = root;
  return {};
}

void WebSession::Stop() { session_.reset(); }

void WebSession::SceneFoldersChanged() {
  if (Running()) session_->Form().SceneFoldersChanged();
}

void WebSession::LivePass(std::uint32_t elapsed_ms) {
  if (!Running()) return;
  session_->SetMsPerPass(elapsed_ms);
  session_->Idle(1);
}

std::string WebSession::Command(std::string_view lines) {
  const session::ParsedScript parsed = session::ParseScript(lines);
  if (parsed.Error) return "line " + std::to_string(parsed.Error->Line) + ": " + parsed.Error->Message + "\n";
  if (!session_) return "the viewer is not running\n";
  std::ostringstream err;
  session::RunScript(*session_, parsed.Commands, "", os::LastLink::kRefuse, err);
  return err.str();
}

std::string WebSession::Run(std::string_view script) {
  const session::ParsedScript parsed = session::ParseScript(script);
  if (parsed.Error) return "line " + std::to_string(parsed.Error->Line) + ": " + parsed.Error->Message + "\n";
  // A failed restart leaves no session, so later Command calls report that the viewer is not
  // running.
  if (!Start(root_)) return "cannot enter " + root_ + "\n";
  std::ostringstream err;
  // Without a script the run is one pass, as korvel render's.
  if (parsed.Commands.empty()) session_->Idle(1);
  session::RunScript(*session_, parsed.Commands, "", os::LastLink::kRefuse, err);
  return err.str();
}

std::string WebSession::State() { return session_ ? session::StateJson(*session_) : "null"; }

std::string WebSession::Picture() {
  return session_ ? gfx::EncodePng(session_->LastFrame(), false) : gfx::EncodePng(gfx::Image(640, 480, 0xFF000000u), false);
}

const std::vector<std::uint8_t>& WebSession::Rgba() {
  const gfx::Image frame = session_ ? session_->LastFrame() : gfx::Image(640, 480, 0xFF000000u);
  // Each pixel becomes four bytes: bits 16-23, 8-15 and 0-7, then 255, so 0x00FF8040 gives 255,
  // 128, 64, 255. The returned buffer stays valid until the next call.
  rgba_.resize(frame.Pixels.size() * 4);
  for (std::size_t i = 0; i < frame.Pixels.size(); ++i) {
    const std::uint32_t p = frame.Pixels[i];
    rgba_[i * 4 + 0] = static_cast<std::uint8_t>(p >> 16);
    rgba_[i * 4 + 1] = static_cast<std::uint8_t>(p >> 8);
    rgba_[i * 4 + 2] = static_cast<std::uint8_t>(p);
    rgba_[i * 4 + 3] = 0xFF;
  }
  return rgba_;
}

unsigned WebSession::Pictures() const {
  // Zero when there is no session or its main form does not exist yet.
  if (!session_ || !session_->GetViewer().Form1) return 0;
  return static_cast<unsigned>(session_->GetViewer().Form1->Panel1Window.Pictures);
}

std::string WebSession::Device() {
  const gfx::Device* device = session_ ? session_->GetViewer().State.Device.get() : nullptr;
  return device ? gfx::DescribeDevice(*device) : "";
}

bool WebSession::DrawsOnCanvas() {
  const auto* opengl = session_ ? dynamic_cast<const gfx::OpenGLDevice*>(session_->GetViewer().State.Device.get()) : nullptr;
  // True only for an OpenGL device that presents to its window; any other device, or none, gives
  // false.
  return opengl != nullptr && opengl->PresentsToWindow();
}

std::string WebSession::Menus() {
  session::JsonWriter w;
  if (!Running()) {
    w.BeginArray();
    w.EndArray();
    return w.Text();
  }
  WriteMenu(w, session_->Form().MainMenu1.Items);
  return w.Text();
}

std::string WebSession::TakeMessages() {
  session::JsonWriter w;
  w.BeginArray();
  if (session_) {
    const auto& boxes = session_->MessageBoxes();
    // Each call hands out only the boxes and errors added since the last call and advances the
    // counts, so nothing is sent twice. Errors take the application title as caption.
    for (; boxes_taken_ < boxes.size(); ++boxes_taken_) {
      w.BeginObject();
      w.Key("Caption").String(boxes[boxes_taken_].Caption);
      w.Key("Text").String(boxes[boxes_taken_].Text);
      w.Key("Error").Bool(false);
      w.EndObject();
    }
    const auto& errors = session_->Errors();
    for (; errors_taken_ < errors.size(); ++errors_taken_) {
      w.BeginObject();
      w.Key("Caption").String(session_->GetViewer().Application.Title);
      w.Key("Text").String(errors[errors_taken_]);
      w.Key("Error").Bool(true);
      w.EndObject();
    }
  }
  w.EndArray();
  return w.Text();
}

std::string WebSession::EditorLayout() {
  const TForm2* editor = session_ ? session_->GetViewer().Form2.get() : nullptr;
  return editor != nullptr ? web::EditorLayout(*editor) : "null";
}

bool WebSession::EditText(const std::string& name, const std::string& text) {
  // Without a running viewer, each edit call does nothing and returns false.
  return Running() && session_->EditText(name, text);
}

bool WebSession::EditCell(const std::string& grid, int col, int row, const std::string& text) {
  return Running() && session_->EditCell(grid, col, row, text);
}

bool WebSession::ClickButton(const std::string& name) { return Running() && session_->ClickButton(name); }

void WebSession::HideEditor() {
  // Nothing happens when there is no session or no editor form.
  if (TForm2* editor = session_ ? session_->GetViewer().Form2.get() : nullptr) editor->Hide();
}

}  // namespace web
