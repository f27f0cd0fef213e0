#include "frontends/cli/render_command.h"

#include <ostream>

#include "frontends/cli/root_directory.h"
#include "platform/gfx/driver/driver.h"
#include "platform/gfx/reference/reference_device.h"
#include "platform/os/file.h"
#include "platform/os/file_extension.h"
#include "platform/os/path.h"
#include "platform/os/thread_pool.h"
#include "platform/ui/convert.h"
#include "session/headless.h"
#include "session/script.h"
#include "session/script_runner.h"

namespace cli {

namespace {

struct RenderOptions {
  std::string Root = ".";
  std::string Device = "reference";
  std::string Script;
  std::string Out;
  std::uint32_t ClockStart = 0;
  unsigned Threads = 0;  // 0: os::DefaultThreadCount()
  os::LastLink Link = os::LastLink::kRefuse;  // --force: write through a link
};

bool ParseOptions(const std::vector<std::string>& args, RenderOptions& options, std::ostream& err) {
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--force") {
      options.Link = os::LastLink::kFollow;
      continue;
    }
    if (a != "--root" && a != "--device" && a != "--script" && a != "--out" && a != "--clock-start" &&
        a != "--threads") {
      err << "korvel render: unknown option '" << a << "'\n";
      return false;
    }
    if (i + 1 >= args.size()) {
      err << "korvel render: option '" << a << "' needs a value\n";
      return false;
    }
    const std::string& value = args[++i];
    if (a == "--root") {
      options.Root = value;
    } else if (a == "--device") {
      options.Device = value;
    } else if (a == "--script") {
      options.Script = value;
    } else if (a == "--out") {
      options.Out = value;
    } else if (a == "--clock-start") {
      const auto ms = ui::TryStrToFloat(value);
      if (!ms || *ms < 0 || *ms > 4294967295.0 || *ms != static_cast<double>(static_cast<std::uint32_t>(*ms))) {
        err << "korvel render: --clock-start expects milliseconds from 0 to 4294967295\n";
        return false;
      }
      options.ClockStart = static_cast<std::uint32_t>(*ms);
    } else if (a == "--threads") {
      const auto n = ui::TryStrToFloat(value);
      if (!n || *n < 1 || *n > 256 || *n != static_cast<double>(static_cast<unsigned>(*n))) {
        err << "korvel render: --threads expects a number from 1 to 256\n";
        return false;
      }
      options.Threads = static_cast<unsigned>(*n);
    }
  }
  if (options.Device != "reference" && options.Device != "opengl") {
    err << "korvel render: --device expects reference or opengl\n";
    return false;
  }
  if (!options.Out.empty() && !os::HasExtensionIgnoringCase(options.Out, ".png")) {
    err << "korvel render: --out writes PNG pictures only; give a name ending in .png\n";
    return false;
  }
  return true;
}

// Which set-up try made the device. Asked for OpenGL and given the reference device (no usable
// OpenGL here) the run still draws, but does not report success.
int ReportDevice(session::HeadlessSession& session, bool opengl, std::ostream& err) {
  const auto& device = session.GetViewer().State.Device;
  if (!opengl || !device) return 0;
  err << "korvel render: device: " << gfx::DescribeDevice(*device) << "\n";
  return dynamic_cast<const gfx::ReferenceDevice*>(device.get()) ? 1 : 0;
}

}  // namespace

int RenderCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  (void)out;
  RenderOptions options;
  if (!ParseOptions(args, options, err)) return 2;
  if (options.Threads != 0) os::SetThreadCount(options.Threads);
  const std::string start_dir = os::GetCurrentDir();
  session::ParsedScript script;
  if (!options.Script.empty()) {
    const auto text = os::ReadWholeFile(session::PathInDir(start_dir, options.Script));
    if (!text) {
      err << "korvel render: cannot read script " << options.Script << "\n";
      return 2;
    }
    script = session::ParseScript(*text);
    if (script.Error) {
      err << "korvel render: " << options.Script << ": " << script.Error->Message << "\n";
      return 2;
    }
  }
  const RootDirectory in_root(options.Root);
  if (!in_root.Entered()) {
    err << "korvel render: cannot enter " << options.Root << "\n";
    return 2;
  }

  session::HeadlessOptions session_options;
  session_options.ClockStart = options.ClockStart;
  session_options.OpenGL = options.Device == "opengl";
  session::HeadlessSession session(session_options);
  session.Start();
  int code = ReportDevice(session, session_options.OpenGL, err);
  // Without a script the run is one pass, so that --out writes a drawn picture.
  if (options.Script.empty()) session.Idle(1);
  if (!session::RunScript(session, script.Commands, start_dir, options.Link, err)) code = 1;
  if (!options.Out.empty() &&
      !session::WriteShot(session, session::PathInDir(start_dir, options.Out), options.Link, err))
    code = 1;
  return code;
}

}  // namespace cli
