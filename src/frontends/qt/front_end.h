#pragma once
// The Qt front end of a started viewer: the main window mirroring its form, the status timer, the
// idle loop and the routing of input. Every event reaches the logic through Viewer::Dispatch, and
// the widgets are brought up to date after each.
#include <QObject>
#include <QTimer>
#include <exception>
#include <functional>
#include <memory>

class Viewer;
class TForm1;

namespace qtfe {

class EditorWindow;
class FrameLoop;
class InputRouter;
class MainWindow;

class FrontEnd final : public QObject {
  Q_OBJECT

 public:
  // The viewer must be started (its main window exists).
  explicit FrontEnd(Viewer& viewer);
  ~FrontEnd() override;

  // Shows the window and starts the status timer and the idle loop (not when already finished).
  void Show();
  // Paces the idle loop to the refresh rate of the window's screen (60 Hz when it cannot be read), or
  // back to back when paced is false.
  void PaceToScreen(bool paced);

  // Runs an event handler of the logic, then brings the widgets up to date. False when it raised an
  // error (shown by the viewer) or the front end has finished.
  bool Run(const std::function<void()>& handler);

  // True once the form has closed; the window is closed and the loops stopped.
  bool Finished() const { return finished_; }
  // An exception that escaped the viewer's own error handling; the loop is ended when one does.
  std::exception_ptr EscapedException() const { return escaped_; }

  MainWindow& Window() const { return *window_; }
  // The environment editor's window; nothing when the viewer has no editor.
  EditorWindow* Editor() const { return editor_.get(); }
  FrameLoop& Loop() const { return *loop_; }
  QTimer& StatusTimer() { return timer1_; }

 signals:
  // The form closed, or an exception escaped: the application should leave its loop.
  void finished();

 private:
  void Guarded(const std::function<void()>& body);
  bool IdlePass();
  void AfterEvent();
  // Brings the widgets up to date and paints them at once, without running any input or timer:
  // what the logic's message processing does inside a long command.
  void PaintPending();
  void Finish();
  // Full screen, or back to the design size, as the form asks.
  void FollowWindowState();
  void ConnectPanel();
  void ConnectInput();

  Viewer& viewer_;
  TForm1& form_;
  unsigned actual_size_requests_;
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<EditorWindow> editor_;
  QTimer timer1_;
  FrameLoop* loop_ = nullptr;
  InputRouter* router_ = nullptr;
  bool finished_ = false;
  bool in_idle_pass_ = false;
  std::exception_ptr escaped_;
  std::function<void()> previous_process_messages_;
};

}  // namespace qtfe
