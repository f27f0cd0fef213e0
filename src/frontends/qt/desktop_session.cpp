#include "frontends/qt/desktop_session.h"

#include <QTimer>

#include "app/viewer_host.h"
#include "frontends/qt/front_end.h"

namespace qtfe {

DesktopSession::DesktopSession(ViewerHost& host, bool paced) : host_(host), paced_(paced) {
  // The request comes from inside a handler of the running viewer: the restart waits until the
  // event loop is back, where neither the viewer nor its front end is on the stack.
  host_.OnOpenRequested = [this] { QTimer::singleShot(0, this, [this] { host_.OpenPending(); }); };
  host_.OnReplacing = [this](Viewer&) { front_.reset(); };
  host_.OnRestarted = [this](Viewer& viewer) {
    Bind(viewer);
    Show();
  };
  Bind(host_.Current());
}

DesktopSession::~DesktopSession() {
  host_.OnOpenRequested = nullptr;
  host_.OnReplacing = nullptr;
  host_.OnRestarted = nullptr;
}

void DesktopSession::Bind(Viewer& viewer) {
  front_ = std::make_unique<FrontEnd>(viewer);
  connect(front_.get(), &FrontEnd::finished, this, [this] {
    if (front_->EscapedException()) escaped_ = front_->EscapedException();
    emit finished();
  });
}

void DesktopSession::Show() {
  front_->Show();
  front_->PaceToScreen(paced_);
}

bool DesktopSession::Finished() const { return front_->Finished(); }

}  // namespace qtfe
