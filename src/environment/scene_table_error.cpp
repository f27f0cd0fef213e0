#include "environment/scene_table_error.h"

#include <filesystem>

#include "environment/scene_folder.h"

#include "platform/os/codepage.h"
#include "platform/os/path.h"
#include "platform/ui/format.h"

namespace {

// The text the window system shows, without the reason.
ui::Error ShownError(const SceneTableError& error) {
  switch (error.Problem) {
    case SceneTableProblem::CannotOpen:
      return ui::FileOpenError(os::DisplayPath(error.File));
    case SceneTableProblem::MissingLine:
      return ui::ListIndexError(error.Line);
    case SceneTableProblem::NotInteger:
      return ui::NotIntegerError(os::SystemToUtf8(error.Text));
    case SceneTableProblem::NotFloat:
      return ui::NotFloatError(os::SystemToUtf8(error.Text));
  }
  return ui::Error("");
}

}  // namespace

ui::Error ToViewerError(const SceneTableError& error) {
  const std::string file = os::DisplayPath(error.File);
  const int id = SceneFolder::IdOf(std::filesystem::path(file).parent_path().filename().string());
  // The same line korvel check prints for it, and how to see every other problem of the scene.
  return ui::Error(ShownError(error).what(),
                   file + ": " + DescribeSceneTableError(error) + "\n" +
                       (id < 0 ? std::string("korvel check SCENE, run in the start folder, lists every problem of a scene.")
                               : ui::Format("korvel check %d, run in the start folder, lists every problem of this scene.", id)));
}

std::string DescribeSceneTableError(const SceneTableError& error) {
  const std::string shown = ShownError(error).what();
  switch (error.Problem) {
    case SceneTableProblem::CannotOpen:
      return shown + ": the file is missing or cannot be read";
    case SceneTableProblem::MissingLine:
      return ui::Format("line %d: ", error.Line + 1) + shown + ": the file ends before " + error.Field;
    case SceneTableProblem::NotInteger:
      return ui::Format("line %d: ", error.Line + 1) + shown + ": " + error.Field + " is not a whole number";
    case SceneTableProblem::NotFloat:
      return ui::Format("line %d: ", error.Line + 1) + shown + ": " + error.Field + " is not a decimal number";
  }
  return shown;
}
