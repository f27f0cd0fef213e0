// The environment editor's Save refuses what the viewer could not read back: every number cell of the
// two tables is read as the viewer reads the files, before anything is written.
#include "app/Unit2.h"
#include "app/editor_hints.h"
#include "platform/ui/errors.h"
#include "platform/ui/format.h"

namespace {

constexpr char kNothingWritten[] = " Nothing was written.";

// The viewer's error for the cell, with the cell named below it.
ui::Error CellError(const SceneTableError& error, int rows, std::string (*hint)(int, int)) {
  const int col = error.Line / rows, row = error.Line % rows;
  return ui::Error(ToViewerError(error).what(), "Not saved: " + hint(col, row) + " must be " +
                                                    (error.Problem == SceneTableProblem::NotFloat ? "a decimal number"
                                                                                                   : "a whole number") +
                                                    "." + kNothingWritten);
}

}  // namespace

std::string FieldReason(const std::string& field, const std::string& text) {
  return "Not saved: " + EditFieldHint(field) + " must be a decimal number, not '" + text + "'." + kNothingWritten;
}

void TForm2::CheckTables() const {
  MotionArray read_back;
  if (auto error = ReadMotionLines(read_back, grid1_file_.Lines(Grid1), SceneFile("motion.txt")))
    throw CellError(*error, kMotionFileRows, MotionCellHint);
  if (auto error = ReadSelectLines(read_back, grid2_file_.Lines(Grid2), SceneFile("marray.txt")))
    throw CellError(*error, kSelectFileRows, SelectCellHint);
  // A selection names one of the motions the file holds.
  for (int k = 0; k < kSelectFileCols; ++k)
    for (int p = 0; p < kSelectFileRows; ++p) {
      const int motion = read_back.MotionSelect[static_cast<size_t>(k)][static_cast<size_t>(p)];
      if (motion < 0 || motion >= kFileMotions)
        throw ui::Error(ui::Format("'%d' is no motion: 0 to %d", motion, kFileMotions - 1),
                        "Not saved: " + SelectCellHint(k, p) + ui::Format(" must be a motion from 0 to %d.", kFileMotions - 1) +
                            kNothingWritten);
    }
}
