#pragma once
// The desktop around the viewer host: one front end bound to the running viewer, made again for the
// new viewer when the host restarts it in another start folder (File > Open Folder..., a drop).
#include <QObject>
#include <exception>
#include <memory>

class ViewerHost;
class Viewer;

namespace qtfe {

class FrontEnd;

class DesktopSession final : public QObject {
  Q_OBJECT

 public:
  // The host's viewer must be started. paced: whether the idle loop follows the screen's refresh.
  DesktopSession(ViewerHost& host, bool paced);
  ~DesktopSession() override;

  // Shows the running viewer's window; nothing when it has already finished.
  void Show();
  // The front end of the running viewer; none for a moment during a restart, when the new viewer
  // makes its device (and asks for the panel's window) before its window exists.
  bool HasFront() const { return front_ != nullptr; }
  FrontEnd& Front() const { return *front_; }
  bool Finished() const;
  std::exception_ptr EscapedException() const { return escaped_; }

 signals:
  // The running viewer's window closed, or an exception escaped: the application should end.
  void finished();

 private:
  void Bind(Viewer& viewer);

  ViewerHost& host_;
  bool paced_;
  std::unique_ptr<FrontEnd> front_;
  std::exception_ptr escaped_;
};

}  // namespace qtfe
