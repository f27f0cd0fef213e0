#include "frontends/cli/render_command.h"

#include <filesystem>
#include <ostream>

#include "app/Unit2.h"
#include "frontends/cli/headless.h"
#include "frontends/cli/root_directory.h"
#include "frontends/cli/script.h"
#include "frontends/cli/state_json.h"
#include "platform/gfx/driver/driver.h"
#include "platform/gfx/reference/reference_device.h"
#include "platform/os/file.h"
#include "platform/os/path.h"
#include "platform/os/thread_pool.h"
#include "platform/ui/convert.h"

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

// Paths named on the command line and in the script are taken from where korvel was started, not
// from the scene root the viewer runs in.
std::string FromStartDir(const std::string& start_dir, const std::string& path) {
  if (path.empty() || std::filesystem::path(path).is_absolute()) return path;
  return start_dir + "/" + path;
}

bool HasPngExtension(const std::string& path) {
  return os::EqualsIgnoringAsciiCase(std::filesystem::path(path).extension().string(), ".png");
}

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
  if (!options.Out.empty() && !HasPngExtension(options.Out)) {
    err << "korvel render: --out writes PNG pictures only; give a name ending in .png\n";
    return false;
  }
  return true;
}

// A link planted where the run writes (the folder it runs in may be a stranger's) is not written
// through unless the user asks for it.
bool ReportWrite(bool written, const std::string& path, os::LastLink link, std::ostream& err) {
  if (written) return true;
  if (link == os::LastLink::kRefuse && os::IsLink(path))
    err << "korvel render: " << path << " is a link; nothing written through it (--force does)\n";
  else
    err << "korvel render: cannot write " << path << "\n";
  return false;
}

bool WriteText(const std::string& path, const std::string& text, os::LastLink link, std::ostream& err) {
  return ReportWrite(os::WriteWholeFile(path, text, link), path, link, err);
}

bool WriteShot(HeadlessSession& session, const std::string& path, os::LastLink link, std::ostream& err) {
  return ReportWrite(gfx::WritePng(session.LastFrame(), path, link), path, link, err);
}

const char* ControlKind(const ScriptCommand& c) {
  using K = ScriptCommand::Kind;
  return c.What == K::Edit ? "edit field" : c.What == K::Cell ? "grid cell" : "button";
}

// Whether the editor has the control (whether or not it is shown now); for a grid, the cell too.
bool EditorHas(HeadlessSession& session, const ScriptCommand& c) {
  using K = ScriptCommand::Kind;
  const TForm2* editor = session.GetViewer().Form2.get();
  if (editor == nullptr) return false;
  if (c.What == K::Edit) return editor->Find<ui::Edit>(c.Name) != nullptr;
  if (c.What == K::Click) return editor->Find<ui::Button>(c.Name) != nullptr;
  const ui::StringGrid* grid = editor->Find<ui::StringGrid>(c.Name);
  return grid != nullptr && c.X >= 0 && c.Y >= 0 && c.X < grid->ColCount() && c.Y < grid->RowCount();
}

bool RunCommand(HeadlessSession& session, const ScriptCommand& c, const std::string& start_dir, os::LastLink link,
                std::ostream& err) {
  using K = ScriptCommand::Kind;
  switch (c.What) {
    case K::Idle: session.Idle(static_cast<int>(c.Count)); break;
    case K::Clock: session.SetMsPerPass(static_cast<std::uint32_t>(c.Count)); break;
    case K::Key: session.KeyUp(c.Key, 0); break;
    case K::Shortcut: session.ShortCut(c.Shortcut); break;
    case K::Menu:
      if (!session.ClickMenu(c.Name)) err << "korvel render: line " << c.Line << ": menu '" << c.Name << "' cannot be clicked now\n";
      break;
    case K::Cursor: session.MoveCursor(c.X, c.Y); break;
    case K::Down: session.MouseDown(c.Button, c.X, c.Y, c.Shift); break;
    case K::Move: session.MouseMove(c.X, c.Y, c.Shift); break;
    case K::Up: session.MouseUp(c.Button, c.X, c.Y, c.Shift); break;
    case K::Wheel: session.Wheel(c.WheelUp); break;
    case K::Timer: session.TimerTicks(static_cast<int>(c.Count)); break;
    case K::Edit:
    case K::Cell:
    case K::Click: {
      if (!EditorHas(session, c)) {
        err << "korvel render: line " << c.Line << ": the editor has no " << ControlKind(c) << " '" << c.Name << "'\n";
        return false;
      }
      const size_t errors_before = session.Errors().size();
      const bool done = c.What == K::Edit   ? session.EditText(c.Name, c.Text)
                        : c.What == K::Cell ? session.EditCell(c.Name, c.X, c.Y, c.Text)
                                            : session.ClickButton(c.Name);
      if (!done) err << "korvel render: line " << c.Line << ": editor control '" << c.Name << "' cannot be used now\n";
      // A click whose handler failed (a save that wrote nothing, for one) fails the run.
      if (session.Errors().size() > errors_before) {
        err << "korvel render: line " << c.Line << ": " << session.Errors().back() << "\n";
        return false;
      }
      break;
    }
    case K::Shot: return WriteShot(session, FromStartDir(start_dir, c.Name), link, err);
    case K::State: return WriteText(FromStartDir(start_dir, c.Name), StateJson(session), link, err);
    case K::Open: {
      const ViewerHost::OpenResult opened = session.OpenFolder(FromStartDir(start_dir, c.Name));
      if (!opened.Opened) err << "korvel render: line " << c.Line << ": " << opened.Reason << "\n";
      return opened.Opened;
    }
  }
  return true;
}

// Which set-up try made the device. Asked for OpenGL and given the reference device (no usable
// OpenGL here) the run still draws, but does not report success.
int ReportDevice(HeadlessSession& session, bool opengl, std::ostream& err) {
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
  ParsedScript script;
  if (!options.Script.empty()) {
    const auto text = os::ReadWholeFile(FromStartDir(start_dir, options.Script));
    if (!text) {
      err << "korvel render: cannot read script " << options.Script << "\n";
      return 2;
    }
    script = ParseScript(*text);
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

  HeadlessOptions session_options;
  session_options.ClockStart = options.ClockStart;
  session_options.OpenGL = options.Device == "opengl";
  HeadlessSession session(session_options);
  session.Start();
  int code = ReportDevice(session, session_options.OpenGL, err);
  // Without a script the run is one pass, so that --out writes a drawn picture.
  if (options.Script.empty()) session.Idle(1);
  for (const ScriptCommand& command : script.Commands)
    if (!RunCommand(session, command, start_dir, options.Link, err)) code = 1;
  if (!options.Out.empty() && !WriteShot(session, FromStartDir(start_dir, options.Out), options.Link, err)) code = 1;
  return code;
}

}  // namespace cli
