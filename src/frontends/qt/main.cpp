// korvel-view: the viewer on the desktop.
#include <QApplication>
#include <QFont>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <exception>
#include <string>
#include <vector>

#include "app/viewer.h"
#include "app/recent_folders.h"
#include "app/viewer_host.h"
#include "frontends/qt/command_line.h"
#include "frontends/qt/desktop_hooks.h"
#include "frontends/qt/desktop_session.h"
#include "frontends/qt/front_end.h"
#include "frontends/qt/main_window.h"
#include "frontends/qt/render_panel.h"
#include "frontends/qt/start_folder.h"
#include "app/version.h"
#include "platform/gfx/driver/driver.h"
#include "platform/gfx/opengl/opengl_device.h"
#include "platform/gfx/vsync.h"
#include "platform/os/clock.h"
#include "platform/os/path.h"

namespace {

// Which try of the device set-up succeeded, and later how its frames reach the screen.
void LogDevice(const ViewerHost& host) {
  const gfx::Device* device = host.Current().State.Device.get();
  if (device == nullptr) return;
  std::fprintf(stderr, "korvel-view: device: %s\n", gfx::DescribeDevice(*device));
  // The viewer may have been restarted by then: the host's running one is asked.
  QTimer::singleShot(2000, [&host] {
    const auto* opengl = dynamic_cast<const gfx::OpenGLDevice*>(host.Current().State.Device.get());
    if (opengl == nullptr) return;
    std::fprintf(stderr, "korvel-view: OpenGL presents %s\n",
                 opengl->PresentsToWindow() ? "into the panel's X11 window" : "pictures read back into the panel");
  });
}

// The desktop session the panel's window comes from, while it exists.
struct FrontEndScope {
  FrontEndScope(qtfe::DesktopSession*& slot, qtfe::DesktopSession& session) : slot_(slot) { slot_ = &session; }
  ~FrontEndScope() { slot_ = nullptr; }
  qtfe::DesktopSession*& slot_;
};

}  // namespace

int main(int argc, char** argv) {
  const qtfe::CommandLine command = qtfe::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  switch (command.What) {
    case qtfe::CommandLine::Action::Help:
      std::fputs(qtfe::ViewHelp().c_str(), stdout);
      return 0;
    case qtfe::CommandLine::Action::Version:
      std::printf("korvel-view %s\n", KorvelVersion());
      return 0;
    case qtfe::CommandLine::Action::Refuse:
      std::fputs(command.Error.c_str(), stderr);
      return qtfe::kUsageExitCode;
    case qtfe::CommandLine::Action::Run:
      break;
  }
  // A model file is opened once the application exists, as the start folder made of it.
  std::error_code file_error;
  const bool model_given = std::filesystem::is_regular_file(command.StartFolder, file_error);
  // Everything from here on behaves as if the viewer had been started in the folder.
  if (!command.StartFolder.empty() && !model_given && !os::SetCurrentDir(command.StartFolder)) {
    std::fprintf(stderr, "korvel-view: cannot enter the start folder %s\n", command.StartFolder.c_str());
    return qtfe::kUsageExitCode;
  }
  const std::string recent_file = RecentFoldersFile();
  if (command.StartFolder.empty()) {
    const std::string folder = qtfe::DefaultStartFolder(os::GetCurrentDir(), recent_file);
    if (!folder.empty()) os::SetCurrentDir(folder);
  }
  const bool paced = gfx::VsyncWanted();

  // The arguments are the viewer's own: Qt gets none of them to interpret.
  int qt_argc = 1;
  QApplication app(qt_argc, argv);
  // The viewer's texts are Japanese; this face has the glyphs.
  QFont font(QStringLiteral("IPAPGothic"));
  font.setPixelSize(12);
  QApplication::setFont(font);

  os::SystemClock clock;
  Platform platform;
  platform.Clock = &clock;
  platform.CreateDriver = [](unsigned version) { return gfx::CreateDriver(version); };
  platform.RecentFoldersFile = recent_file;
  platform.Advice = qtfe::AdviceBeside(QCoreApplication::applicationDirPath().toStdString());
  // The OpenGL device draws into the rendering panel's window once the front end has made it.
  qtfe::DesktopSession* front_end = nullptr;
  platform.PanelNativeWindow = [&front_end]() -> std::uintptr_t {
    return front_end != nullptr && front_end->HasFront() ? front_end->Front().Window().Panel()->NativeWindowForDevice() : 0;
  };
  ViewerHost host(platform);
  host.SetOnCreated([](Viewer& viewer) { qtfe::InstallDesktopHooks(viewer.Application); });

  // The process always ends with exit code 0; an error nothing else handled is shown first.
  try {
    std::string model_failure;
    if (model_given) {
      const ViewerHost::OpenResult opened = host.Open(command.StartFolder);
      if (!opened.Opened) model_failure = opened.Reason;
    }
    if (!model_given || !model_failure.empty()) host.Start();
    // Said on the terminal too, for a person who started the viewer from one.
    if (!qtfe::HoldsScenes(".")) std::fputs(qtfe::NoScenesNote(os::GetCurrentDir()).c_str(), stderr);
    if (!host.Current().Form1) return 0;
    LogDevice(host);
    qtfe::DesktopSession session(host, paced);
    const FrontEndScope scope(front_end, session);
    if (session.Finished()) return 0;
    QObject::connect(&session, &qtfe::DesktopSession::finished, &app, &QCoreApplication::quit);
    session.Show();
    if (!model_failure.empty())
      host.Current().Application.MessageBox(model_failure, host.Current().Application.Title, ui::kMbIconError);
    QApplication::exec();
    if (session.EscapedException()) std::rethrow_exception(session.EscapedException());
  } catch (const std::exception& e) {
    qtfe::ShowFatalError(host.Current().Application, e.what());
  } catch (...) {
    qtfe::ShowFatalError(host.Current().Application, "");  // a thrown object that is no exception has no text
  }
  return 0;
}
