#include "session/headless.h"

#include "app/Unit1.h"
#include "app/Unit2.h"
#include "platform/gfx/driver/driver.h"
#include "platform/gfx/opengl/opengl_device.h"

namespace session {

namespace {

Platform MakePlatform(os::Clock* clock, const HeadlessOptions& options) {
  Platform p;
  p.Clock = clock;
  p.RecentFoldersFile = options.RecentFoldersFile;
  const bool opengl = options.OpenGL;
  p.CreateDriver = options.CreateDriver ? options.CreateDriver
                                        : [opengl](unsigned v) {
                                          return gfx::CreateDriver(v, opengl ? gfx::OpenGLUse::Any
                                                                             : gfx::OpenGLUse::None);
                                        };
  return p;
}

// Reachable from the menu bar: the item and every menu above it visible and enabled.
bool Reachable(const std::vector<ui::MenuItem*>& items, const std::string& name, ui::MenuItem*& found) {
  for (ui::MenuItem* item : items) {
    if (!item->Visible || !item->Enabled) continue;
    if (item->Name == name) {
      found = item;
      return true;
    }
    if (Reachable(item->Items, name, found)) return true;
  }
  return false;
}

}  // namespace

HeadlessSession::HeadlessSession(HeadlessOptions options)
    : clock_(options.ClockStart), ms_per_pass_(options.MsPerPass), host_(MakePlatform(&clock_, options)) {
  host_.SetOnCreated([this](Viewer& viewer) { InstallHooks(viewer.Application); });
}

void HeadlessSession::InstallHooks(ui::Application& app) {
  app.ShowDetailedErrorHook = [this](const std::string& text, const std::string& detail) {
    errors_.push_back(text);
    error_details_.push_back(detail);
  };
  app.MessageBoxHook = [this](const std::string& text, const std::string& caption, unsigned) {
    message_boxes_.push_back({caption, text});
    return 1;
  };
  app.ShellOpenHook = [this](const std::string& file) { shell_opened_.push_back(file); };
  app.ChooseFolderHook = [this](const std::string&) { return chosen_folder_; };
  // The headless window has no frame: its outer edges are the client area's, so the screen position
  // is the panel position moved by the window's place.
  app.CursorPosHook = [this] {
    const TForm1* form = host_.Current().Form1.get();
    return form ? ui::Point{form->Left + cursor_.X, form->Top + cursor_.Y} : cursor_;
  };
}

void HeadlessSession::Start() { host_.Start(); }

ViewerHost::OpenResult HeadlessSession::OpenFolder(const std::string& folder) { return host_.Open(folder); }

void HeadlessSession::Deliver(const std::function<void()>& handler) {
  host_.Current().Dispatch(handler);
  // A handler that asked for another start folder has returned: the restart happens now.
  host_.OpenPending();
}

bool HeadlessSession::Closed() const { return !host_.Current().Form1 || host_.Current().Form1->Closed(); }

void HeadlessSession::Idle(int passes) {
  for (int i = 0; i < passes && !Closed(); ++i) {
    clock_.Advance(ms_per_pass_);
    host_.Current().Idle();
    host_.OpenPending();
  }
}

void HeadlessSession::KeyUp(ui::KeyCode key, ui::ShiftState shift) {
  if (Closed()) return;
  TForm1& form = Form();
  if (form.OnKeyUp) Deliver([&] { form.OnKeyUp(&form, key, shift); });
}

bool HeadlessSession::ShortCut(ui::ShortCut shortcut) {
  if (Closed()) return false;
  bool handled = false;
  Deliver([&] { handled = Form().MainMenu1.DispatchShortCut(shortcut); });
  return handled;
}

bool HeadlessSession::ClickMenu(const std::string& name) {
  if (Closed()) return false;
  ui::MenuItem* item = nullptr;
  if (!Reachable(Form().MainMenu1.Items, name, item)) return false;
  Deliver([&] { item->Click(); });
  return true;
}

void HeadlessSession::TimerTicks(int ticks) {
  for (int i = 0; i < ticks && !Closed(); ++i) Deliver([&] { Form().Timer1.Tick(); });
}

template <class T>
T* HeadlessSession::EditorControl(const std::string& name) const {
  const TForm2* editor = host_.Current().Form2.get();
  if (Closed() || editor == nullptr || !editor->Visible) return nullptr;
  return editor->Find<T>(name);
}

bool HeadlessSession::EditText(const std::string& name, const std::string& text) {
  ui::Edit* edit = EditorControl<ui::Edit>(name);
  if (edit == nullptr) return false;
  edit->Text = text;
  return true;
}

bool HeadlessSession::EditCell(const std::string& grid, int col, int row, const std::string& text) {
  ui::StringGrid* g = EditorControl<ui::StringGrid>(grid);
  if (g == nullptr || col < g->FixedCols || row < g->FixedRows || col >= g->ColCount() || row >= g->RowCount())
    return false;
  g->SetCell(col, row, text);
  return true;
}

bool HeadlessSession::ClickButton(const std::string& name) {
  ui::Button* button = EditorControl<ui::Button>(name);
  if (button == nullptr || !button->Enabled) return false;
  if (button->OnClick) Deliver([&] { button->OnClick(button); });
  return true;
}

void HeadlessSession::PanelEvent(int x, int y, const std::function<void(ui::Panel&)>& deliver) {
  cursor_ = {x, y};  // every mouse event moves the cursor there, also one nobody handles
  if (Closed()) return;
  ui::Panel& panel = Form().Panel1;
  Deliver([&] { deliver(panel); });
}

void HeadlessSession::MouseDown(ui::MouseButton button, int x, int y, ui::ShiftState shift) {
  PanelEvent(x, y, [&](ui::Panel& p) {
    if (p.OnMouseDown) p.OnMouseDown(&p, button, shift, x, y);
  });
}

void HeadlessSession::MouseMove(int x, int y, ui::ShiftState shift) {
  PanelEvent(x, y, [&](ui::Panel& p) {
    if (p.OnMouseMove) p.OnMouseMove(&p, shift, x, y);
  });
}

void HeadlessSession::MouseUp(ui::MouseButton button, int x, int y, ui::ShiftState shift) {
  PanelEvent(x, y, [&](ui::Panel& p) {
    if (p.OnMouseUp) p.OnMouseUp(&p, button, shift, x, y);
  });
}

void HeadlessSession::Wheel(bool up) {
  if (Closed()) return;
  TForm1& form = Form();
  ui::WheelEvent& handler = up ? form.OnMouseWheelUp : form.OnMouseWheelDown;
  bool handled = false;
  if (handler) Deliver([&] { handler(&form, 0, cursor_.X, cursor_.Y, handled); });
}

gfx::Image HeadlessSession::LastFrame() const {
  const TForm1* form = host_.Current().Form1.get();
  if (form && form->Panel1Window.Presents > 0) return form->Panel1Window.Frame;
  // A device that presents into a window of its own (the browser page's canvas) hands over no
  // pictures: its back buffer holds the presented frame.
  const auto* opengl = dynamic_cast<const gfx::OpenGLDevice*>(host_.Current().State.Device.get());
  if (opengl && opengl->PresentsToWindow()) return opengl->BackBuffer();
  return gfx::Image(640, 480, 0xFF000000u);
}

}  // namespace session
