/*
 * Writes the motion and select tables as text with one cell per line, each line ending in CR LF.
 * The motion table is a label column followed by kFileMotions columns of label, step count, speed
 * and kFileSlots key numbers. Motions and keys past those counts are not written, and missing ones
 * are filled with an empty label and zeros.
 */
#include "authoring/motion_tables.h"

#include "authoring/output_files.h"
#include "environment/scene_environment.h"
#include "platform/os/codepage.h"

namespace authoring {

namespace {

// Shift-JIS bytes of UTF-8 text written in this file; every text here has a code in 932.
std::string Sjis(const char* utf8) { return os::Utf8ToSystem(utf8).value_or("?"); }

}  // namespace

std::string MotionFileText(const std::vector<MotionEntry>& motions, bool japanese_labels) {
  // Column 0: the row labels.
  std::vector<std::string> cells;
  cells.push_back(japanese_labels ? Sjis("動作") : "motion");
  cells.push_back(japanese_labels ? Sjis("ステップ数") : "steps");
  cells.push_back(japanese_labels ? Sjis("速さ") : "speed");
  for (int slot = 0; slot < kFileSlots; ++slot)
    cells.push_back((japanese_labels ? Sjis("キー") : std::string("key ")) + std::to_string(slot));
  for (int m = 0; m < kFileMotions; ++m) {
    const MotionEntry* motion = static_cast<size_t>(m) < motions.size() ? &motions[static_cast<size_t>(m)] : nullptr;
    cells.push_back(motion ? motion->Label : "");
    // Three keys give 2 steps, while a motion with no keys writes -1.
    const int steps = motion ? static_cast<int>(motion->Keys.size()) - 1 : 0;
    cells.push_back(std::to_string(steps));
    cells.push_back(TextNumber(motion ? motion->Speed : 0.0f));
    for (int slot = 0; slot < kFileSlots; ++slot) {
      const bool used = motion && static_cast<size_t>(slot) < motion->Keys.size();
      cells.push_back(std::to_string(used ? motion->Keys[static_cast<size_t>(slot)] : 0));
    }
  }
  std::string text;
  for (const std::string& cell : cells) text += cell + "\r\n";
  return text;
}

std::string SelectFileText(const SelectTable& table) {
  std::string text;
  for (const auto& alternative : table)
    for (int motion : alternative) text += std::to_string(motion) + "\r\n";
  return text;
}

}  // namespace authoring
