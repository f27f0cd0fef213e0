/*
 * Runs one viewer's lifetime. Start limits reads to the current directory, makes the main window
 * and then the editor window, runs each create handler through Dispatch and shows the main window.
 * Idle forwards idle passes only while the main window is open. Dispatch turns escaping errors
 * into error displays.
 */
#include "app/viewer.h"

#include <exception>

#include "app/Unit1.h"
#include "app/Unit2.h"
#include "platform/os/path.h"
#include "platform/ui/errors.h"

Viewer::Viewer(Platform platform) : platform_(std::move(platform)) {}

Viewer::~Viewer() {
  // The editor goes first: it refers to the main window's viewer, not the other way round.
  Form2.reset();
  Form1.reset();
  // Released last, so reads stay limited to the start folder while the windows are torn down.
  read_root_.reset();
}

void Viewer::Start() {
  read_root_ = std::make_unique<os::ReadRootScope>(os::GetCurrentDir());
  Application.Title = "Korvel View 1.0";
  Form1 = std::make_unique<TForm1>(*this);
  Dispatch([this] { Form1->FormCreate(Form1.get()); });
  Form2 = std::make_unique<TForm2>(*this);
  Dispatch([this] { Form2->FormCreate(Form2.get()); });
  Dispatch([this] { Form1->Show(); });
}

bool Viewer::Idle() {
  bool done = true;
  if (!Form1 || Form1->Closed()) return done;
  Dispatch([&] { Form1->ApplicationIdle(Form1.get(), done); });
  return done;
}

bool Viewer::Dispatch(const std::function<void()>& handler) {
  try {
    handler();
    return true;
  } catch (const ui::Error& e) {
    Application.ShowError(e.what(), e.Detail());
  } catch (const std::exception& e) {
    Application.ShowError(e.what());
  }
  return false;
}
