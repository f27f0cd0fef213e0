#include "environment/scene_environment.h"

#include "platform/os/codepage.h"
#include "platform/os/file.h"
#include "platform/os/ini_file.h"
#include "platform/ui/errors.h"
#include "platform/ui/convert.h"
#include "platform/ui/format.h"
#include "platform/ui/string_list.h"

const std::array<EnvironmentKey, 18> kEnvironmentKeys = {{
    {"CP0X", &SceneEnvironment::CP0X}, {"CP0Y", &SceneEnvironment::CP0Y}, {"CP0Z", &SceneEnvironment::CP0Z},
    {"CP1X", &SceneEnvironment::CP1X}, {"CP1Y", &SceneEnvironment::CP1Y}, {"CP1Z", &SceneEnvironment::CP1Z},
    {"CP2X", &SceneEnvironment::CP2X}, {"CP2Y", &SceneEnvironment::CP2Y}, {"CP2Z", &SceneEnvironment::CP2Z},
    {"CP3X", &SceneEnvironment::CP3X}, {"CP3Y", &SceneEnvironment::CP3Y}, {"CP3Z", &SceneEnvironment::CP3Z},
    {"LX", &SceneEnvironment::LX},     {"LY", &SceneEnvironment::LY},     {"LZ", &SceneEnvironment::LZ},
    {"Pitch", &SceneEnvironment::Pitch}, {"Yaw", &SceneEnvironment::Yaw}, {"Dist", &SceneEnvironment::Dist},
}};

std::string ScenePath(const std::string& base_dir, const std::string& folder, const char* file) {
  return base_dir + "\\" + folder + "\\" + file;
}

namespace {

// env.ini too large to be a scene's settings, or text that does not decode.
bool Refused(const os::IniFile& ini) {
  const os::IniFile::Status status = ini.ReadStatus();
  return status == os::IniFile::Status::kTooLarge || status == os::IniFile::Status::kUndecodable;
}

}  // namespace

os::IniFile OpenEnvIni(const std::string& path) {
  os::IniFile ini(path, kMaxSceneTextBytes);
  if (Refused(ini)) throw ToViewerError(SceneTableError{SceneTableProblem::CannotOpen, path});
  return ini;
}

namespace {

// A missing or unreadable env.ini reads as empty; one too large or not text is refused.
std::optional<SceneTableError> ReadEnvIni(SceneEnvironment& env, const std::optional<std::string>& bytes,
                                          const std::string& path) {
  const os::IniFile ini = os::IniFile::FromBytes(bytes.value_or(std::string()), kMaxSceneTextBytes);
  if (Refused(ini)) return SceneTableError{SceneTableProblem::CannotOpen, path};
  for (const EnvironmentKey& key : kEnvironmentKeys) {
    const double value = ui::TryStrToFloat(ini.ReadString(kEnvironmentSection, key.Name, "")).value_or(0.0);
    env.*key.Member = ui::ToFloat(value);
  }
  return std::nullopt;
}

// The file's lines, at most max_lines of them, or why it cannot be opened (too large included).
std::optional<SceneTableError> LoadLines(ui::StringList& list, const std::optional<std::string>& bytes,
                                         const std::string& path, int max_lines) {
  if (!bytes || bytes->size() > kMaxSceneTextBytes) return SceneTableError{SceneTableProblem::CannotOpen, path};
  list.SetText(os::WithoutByteOrderMark(*bytes), max_lines);
  return std::nullopt;
}

}  // namespace

std::string MotionField(int c, int r) {
  if (c == 0 || r == 0) return "a label";
  if (r == 1) return ui::Format("the step count of motion %d", c - 1);
  if (r == 2) return ui::Format("the rate of motion %d", c - 1);
  return ui::Format("slot %d of motion %d", r - 3, c - 1);
}

std::string SelectField(int k, int p) { return ui::Format("the motion of alternative %d, point %d", k, p); }

namespace {

// The cell at a line converted to a number, or why not: a line past the end, or a text that is not
// such a number (not_a_number).
template <typename T, typename Convert>
std::optional<SceneTableError> ReadCell(const ui::StringList& list, const std::string& path, int line,
                                        const std::string& field, SceneTableProblem not_a_number, Convert convert,
                                        T& out) {
  if (line >= list.Count()) return SceneTableError{SceneTableProblem::MissingLine, path, line, field};
  const std::string& text = list.Get(line);
  const auto value = convert(text);
  if (!value) return SceneTableError{not_a_number, path, line, field, text};
  out = static_cast<T>(*value);
  return std::nullopt;
}

std::optional<SceneTableError> ReadInt(const ui::StringList& list, const std::string& path, int line,
                                       const std::string& field, int& out) {
  return ReadCell(list, path, line, field, SceneTableProblem::NotInteger, ui::TryStrToInt, out);
}

}  // namespace

// Walks motion.txt column by column; an empty line counts as "0", column 0 and row 0 are labels.
std::optional<SceneTableError> ReadMotionLines(MotionArray& motions, ui::StringList list, const std::string& path) {
  for (int c = 0; c < kMotionFileCols; ++c) {
    for (int r = 0; r < kMotionFileRows; ++r) {
      const int line = c * kMotionFileRows + r;
      if (line >= list.Count()) return SceneTableError{SceneTableProblem::MissingLine, path, line, MotionField(c, r)};
      if (list.Get(line).empty()) list.Put(line, "0");
      if (c == 0 || r == 0) continue;
      const int m = c - 1;
      if (r == 2) {
        double rate = 0.0;
        if (auto error = ReadCell(list, path, line, MotionField(c, r), SceneTableProblem::NotFloat, ui::TryStrToFloat, rate))
          return error;
        motions.MotionRates[m] = ui::ToFloat(rate);
      } else if (auto error = ReadInt(list, path, line, MotionField(c, r),
                                      r == 1 ? motions.MotionSteps[m] : motions.MotionKeys[m][r - 3])) {
        return error;
      }
    }
  }
  return std::nullopt;
}

std::optional<SceneTableError> ReadSelectLines(MotionArray& motions, const ui::StringList& list, const std::string& path) {
  for (int k = 0; k < kSelectFileCols; ++k)
    for (int p = 0; p < kSelectFileRows; ++p)
      if (auto error = ReadInt(list, path, k * kSelectFileRows + p,
                               SelectField(k, p), motions.MotionSelect[k][p]))
        return error;
  return std::nullopt;
}

namespace {

std::optional<SceneTableError> ReadMotionFile(MotionArray& motions, const std::optional<std::string>& bytes,
                                              const std::string& path) {
  ui::StringList list;
  if (auto error = LoadLines(list, bytes, path, kMotionFileLines)) return error;
  return ReadMotionLines(motions, std::move(list), path);
}

std::optional<SceneTableError> ReadSelectFile(MotionArray& motions, const std::optional<std::string>& bytes,
                                              const std::string& path) {
  ui::StringList list;
  if (auto error = LoadLines(list, bytes, path, kSelectFileLines)) return error;
  return ReadSelectLines(motions, list, path);
}

}  // namespace

std::optional<SceneTableError> ReadSceneEnvironmentBytes(SceneEnvironment& env, const SceneTableBytes& bytes,
                                                         const std::string& base_dir, const std::string& folder) {
  if (auto error = ReadEnvIni(env, bytes.EnvIni, ScenePath(base_dir, folder, "env.ini"))) return error;
  if (auto error = ReadMotionFile(env, bytes.Motion, ScenePath(base_dir, folder, "motion.txt"))) return error;
  return ReadSelectFile(env, bytes.Select, ScenePath(base_dir, folder, "marray.txt"));
}

std::optional<SceneTableError> TryReadSceneEnvironment(SceneEnvironment& env, const std::string& base_dir,
                                                       const std::string& folder) {
  // Of a file too large only enough to show that it is.
  const auto read = [&](const char* name) -> std::optional<std::string> {
    const std::string path = ScenePath(base_dir, folder, name);
    const std::optional<std::uint64_t> length = os::FileLength(path);
    if (!length) return std::nullopt;
    if (*length > kMaxSceneTextBytes) return os::ReadFileStart(path, kMaxSceneTextBytes + 1);
    return os::ReadWholeFile(path, kMaxSceneTextBytes);
  };
  return ReadSceneEnvironmentBytes(env, {read("env.ini"), read("motion.txt"), read("marray.txt")}, base_dir, folder);
}

void ReadSceneEnvironment(SceneEnvironment& env, const std::string& base_dir, const std::string& folder) {
  if (auto error = TryReadSceneEnvironment(env, base_dir, folder)) throw ToViewerError(*error);
}
