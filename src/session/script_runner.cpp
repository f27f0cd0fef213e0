/*
 * Runs parsed script commands against a HeadlessSession and writes the files they ask for.
 * RunScript passes each command to RunCommand, which maps it to one session call. Editor commands
 * are first checked against the editor's controls, and commands that write files or open folders
 * resolve their names under out_dir with PathInDir. Each failure is reported on err as a "korvel
 * render:" line, and RunScript keeps going so that every command runs.
 */
#include "session/script_runner.h"

#include <filesystem>
#include <ostream>

#include "app/Unit2.h"
#include "platform/gfx/image.h"
#include "platform/os/file.h"
#include "session/state_json.h"

namespace session {

namespace {

// A link planted where the run writes (the folder it runs in may be a stranger's) is not written
// through unless the user asks for it.
bool ReportWrite(bool written, const std::string& path, os::LastLink link, std::ostream& err) {
  if (written) return true;
  // The link is blamed only when links are refused and the target is one. Any other failed write
  // gets the general message.
  if (link == os::LastLink::kRefuse && os::IsLink(path))
    err << "korvel render: " << path << " is a link; nothing written through it (--force does)\n";
  else
    err << "korvel render: cannot write " << path << "\n";
  return false;
}

bool WriteText(const std::string& path, const std::string& text, os::LastLink link, std::ostream& err) {
  return ReportWrite(os::WriteWholeFile(path, text, link), path, link, err);
}

const char* ControlKind(const ScriptCommand& c) {
  using K = ScriptCommand::Kind;
  // Only edit, cell and click reach here, so anything that is not edit or cell is a button.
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
  // The column and row must lie inside the grid's current ColCount and RowCount, so X 3 needs at
  // least four columns.
  return grid != nullptr && c.X >= 0 && c.Y >= 0 && c.X < grid->ColCount() && c.Y < grid->RowCount();
}

bool RunCommand(HeadlessSession& session, const ScriptCommand& c, const std::string& out_dir, os::LastLink link,
                std::ostream& err) {
  using K = ScriptCommand::Kind;
  switch (c.What) {
    // The parser caps counts at 100000000, so these casts keep the value.
    case K::Idle: session.Idle(static_cast<int>(c.Count)); break;
    case K::Clock: session.SetMsPerPass(static_cast<std::uint32_t>(c.Count)); break;
    // A key command sends only the key-up call, with a zero shift state.
    case K::Key: session.KeyUp(c.Key, 0); break;
    case K::Shortcut: session.ShortCut(c.Shortcut); break;
    case K::Menu:
      // A menu that cannot be clicked is reported but does not fail the run.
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
      // Counting the session's errors before the action shows whether this action added one.
      const size_t errors_before = session.Errors().size();
      const bool done = c.What == K::Edit   ? session.EditText(c.Name, c.Text)
                        : c.What == K::Cell ? session.EditCell(c.Name, c.X, c.Y, c.Text)
                                            : session.ClickButton(c.Name);
      // An unusable control is reported, but it fails the command only if the session also logged
      // an error.
      if (!done) err << "korvel render: line " << c.Line << ": editor control '" << c.Name << "' cannot be used now\n";
      // A click whose handler failed (a save that wrote nothing, for one) fails the run.
      if (session.Errors().size() > errors_before) {
        err << "korvel render: line " << c.Line << ": " << session.Errors().back() << "\n";
        return false;
      }
      break;
    }
    // The file name is taken relative to out_dir by PathInDir, and the same goes for the open
    // folder below.
    case K::Shot: return WriteShot(session, PathInDir(out_dir, c.Name), link, err);
    case K::State: return WriteText(PathInDir(out_dir, c.Name), StateJson(session), link, err);
    case K::Open: {
      const ViewerHost::OpenResult opened = session.OpenFolder(PathInDir(out_dir, c.Name));
      if (!opened.Opened) err << "korvel render: line " << c.Line << ": " << opened.Reason << "\n";
      return opened.Opened;
    }
  }
  return true;
}

}  // namespace

std::string PathInDir(const std::string& dir, const std::string& path) {
  // With dir "out", "a.png" becomes "out/a.png", while "/tmp/a.png" is kept as is.
  if (dir.empty() || path.empty() || std::filesystem::path(path).is_absolute()) return path;
  return dir + "/" + path;
}

bool WriteShot(HeadlessSession& session, const std::string& path, os::LastLink link, std::ostream& err) {
  return ReportWrite(gfx::WritePng(session.LastFrame(), path, link), path, link, err);
}

bool RunScript(HeadlessSession& session, const std::vector<ScriptCommand>& commands, const std::string& out_dir,
               os::LastLink link, std::ostream& err) {
  bool ok = true;
  // A failure clears ok but does not stop the loop.
  for (const ScriptCommand& command : commands)
    if (!RunCommand(session, command, out_dir, link, err)) ok = false;
  return ok;
}

}  // namespace session
