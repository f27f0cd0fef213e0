#include "environment/scene_table_error.h"

#include "platform/os/codepage.h"
#include "platform/os/path.h"
#include "platform/ui/format.h"

ui::Error ToViewerError(const SceneTableError& error) {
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

std::string DescribeSceneTableError(const SceneTableError& error) {
  const std::string shown = ToViewerError(error).what();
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
