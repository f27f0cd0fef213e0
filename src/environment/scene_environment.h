#pragma once
// A scene's settings (env.ini) and its motion tables (motion.txt, marray.txt).
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "environment/scene_table_error.h"
#include "platform/os/ini_file.h"
#include "platform/ui/string_list.h"

inline constexpr int kMotionCount = 20, kMotionSlots = 20;
inline constexpr int kSelectAlternatives = 6, kSelectPoints = 4;
// What the files fill: motions 0..10, slots 0..14 of each.
inline constexpr int kFileMotions = 11, kFileSlots = 15;
// motion.txt is a 12 x 18 table and marray.txt a 6 x 4 table, both written column by column.
inline constexpr int kMotionFileCols = 12, kMotionFileRows = 18;
inline constexpr int kSelectFileCols = 6, kSelectFileRows = 4;
inline constexpr int kMotionFileLines = kMotionFileCols * kMotionFileRows;
inline constexpr int kSelectFileLines = kSelectFileCols * kSelectFileRows;

struct MotionArray {
  std::array<std::array<int, kMotionSlots>, kMotionCount> MotionKeys{};
  std::array<int, kMotionCount> MotionSteps{};
  std::array<float, kMotionCount> MotionRates{};
  std::array<std::array<int, kSelectPoints>, kSelectAlternatives> MotionSelect{};
};

struct SceneEnvironment : MotionArray {
  float LX = 0, LY = 0, LZ = 0;
  float Pitch = 0, Yaw = 0, Dist = 0;
  float CP0X = 0, CP0Y = 0, CP0Z = 0, CP1X = 0, CP1Y = 0, CP1Z = 0;
  float CP2X = 0, CP2Y = 0, CP2Z = 0, CP3X = 0, CP3Y = 0, CP3Z = 0;
};

// The env.ini keys in the order both the reader and the editor visit them, with their members.
struct EnvironmentKey {
  const char* Name;
  float SceneEnvironment::*Member;
};
extern const std::array<EnvironmentKey, 18> kEnvironmentKeys;

inline constexpr const char* kEnvironmentSection = "ENV";

// The largest env.ini, motion.txt or marray.txt that is read (real ones have a few KB); a larger one
// is refused as a file that cannot be opened.
inline constexpr std::uint64_t kMaxSceneTextBytes = 1024 * 1024;

// base_dir + "\" + folder + "\" + file, the form every scene path takes.
std::string ScenePath(const std::string& base_dir, const std::string& folder, const char* file);

// env.ini at path, read once. FileOpenError when it is larger than kMaxSceneTextBytes or its text
// cannot be decoded; a missing or unreadable file reads as empty.
os::IniFile OpenEnvIni(const std::string& path);

// The bytes of a scene folder's three files, each nothing when the file is missing or cannot be read.
struct SceneTableBytes {
  std::optional<std::string> EnvIni, Motion, Select;
};

// Reads the three files of the scene folder base_dir\folder into env from their bytes, as
// TryReadSceneEnvironment reads them from the folder; the paths only name the files in errors.
std::optional<SceneTableError> ReadSceneEnvironmentBytes(SceneEnvironment& env, const SceneTableBytes& bytes,
                                                         const std::string& base_dir, const std::string& folder);

// Reads the three files of the scene folder base_dir\folder into env. env.ini is read leniently (a
// missing file, key or number gives 0) but refused as OpenEnvIni says. A missing, short or malformed
// motion.txt or marray.txt ends the read with its reason; the cells converted before the failure keep
// their new values.
std::optional<SceneTableError> TryReadSceneEnvironment(SceneEnvironment& env, const std::string& base_dir,
                                                       const std::string& folder);
// What cell (column c, row r) of motion.txt holds ("the step count of motion 2", "a label"), and cell
// (alternative k, point p) of marray.txt.
std::string MotionField(int c, int r);
std::string SelectField(int k, int p);

// motion.txt and marray.txt read from their lines (as the editor holds them) the way the files are
// read; path names the file in the reason.
std::optional<SceneTableError> ReadMotionLines(MotionArray& motions, ui::StringList lines, const std::string& path);
std::optional<SceneTableError> ReadSelectLines(MotionArray& motions, const ui::StringList& lines, const std::string& path);

// The same for the viewer: the reason is thrown as the window system's error.
void ReadSceneEnvironment(SceneEnvironment& env, const std::string& base_dir, const std::string& folder);
