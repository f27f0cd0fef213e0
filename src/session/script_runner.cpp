#include "session/script_runner.h"

#include <filesystem>
#include <ostream>

#include "app/Unit2.h"
#include "platform/gfx/image.h"
#include "platform/os/file.h"
#include "session/state_json.h"

namespace session {

namespace {

bool WriteText(const std::string& path, const std::string& text, std::ostream& err) {
  if (os::WriteWholeFile(path, text)) return true;
  err << "korvel render: cannot write " << path << "\n";
  return false;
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

bool RunCommand(HeadlessSession& session, const ScriptCommand& c, const std::string& out_dir, std::ostream& err) {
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
    case K::Shot: return WriteShot(session, PathInDir(out_dir, c.Name), err);
    case K::State: return WriteText(PathInDir(out_dir, c.Name), StateJson(session), err);
  }
  return true;
}

}  // namespace

std::string PathInDir(const std::string& dir, const std::string& path) {
  if (dir.empty() || path.empty() || std::filesystem::path(path).is_absolute()) return path;
  return dir + "/" + path;
}

bool WriteShot(HeadlessSession& session, const std::string& path, std::ostream& err) {
  if (gfx::WritePng(session.LastFrame(), path)) return true;
  err << "korvel render: cannot write " << path << "\n";
  return false;
}

bool RunScript(HeadlessSession& session, const std::vector<ScriptCommand>& commands, const std::string& out_dir,
               std::ostream& err) {
  bool ok = true;
  for (const ScriptCommand& command : commands)
    if (!RunCommand(session, command, out_dir, err)) ok = false;
  return ok;
}

}  // namespace session
