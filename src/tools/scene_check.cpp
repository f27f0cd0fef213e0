#include "tools/scene_check.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <utility>

#include "environment/scene_environment.h"
#include "environment/scene_folder.h"
#include "formats/file_error.h"
#include "formats/memory_budget.h"
#include "mesh/MyMotionOBJ.h"
#include "mesh/MyXOBJ.h"
#include "mesh/morph.h"
#include "platform/os/codepage.h"
#include "platform/os/file.h"
#include "platform/os/ini_file.h"
#include "platform/os/path.h"
#include "platform/ui/convert.h"
#include "platform/ui/errors.h"
#include "platform/ui/format.h"
#include "tools/texture_hint.h"
#include "tools/view_fit.h"

namespace {

class SceneChecker {
 public:
  SceneChecker(gfx::Device& device, std::string base, int id)
      : device_(device), folder_(std::move(base), id) {}

  std::vector<std::string> Run() {
    if (!os::FileExists(Path("model.x"))) {
      Report("model.x", "missing: the scene does not exist (Scene:NULL)");
      return lines_;
    }
    CheckEnvIni();
    const bool tables = CheckTables();
    // Loaded in the viewer's order, so that the memory budget leaves out what a scene load would; the
    // background's findings are still listed after the model's.
    std::vector<std::string> lines_before = std::exchange(lines_, {});
    const auto background = LoadMesh("bg.x");
    std::vector<std::string> background_lines = std::exchange(lines_, std::move(lines_before));
    auto model = LoadMesh("model.x");
    if (model) CheckSize(*model);
    lines_.insert(lines_.end(), background_lines.begin(), background_lines.end());
    if (model) LoadKeyShapes(*model, tables ? ReachedKeyShapes() : std::set<int>{});
    if (tables && model) CheckMotions();
    if (std::string left_out = formats::LeftOutLine(budget_, os::DisplayPath); !left_out.empty())
      lines_.push_back(std::move(left_out));
    return lines_;
  }

 private:
  std::string Path(const std::string& file) const { return folder_.Path(file); }
  void Report(const std::string& file, const std::string& problem) { ReportAt(Path(file), problem); }
  void ReportAt(const std::string& path, const std::string& problem) {
    lines_.push_back(os::DisplayPath(path) + ": " + problem);
  }

  void CheckEnvIni() {
    if (!os::FileExists(Path("env.ini"))) {
      Report("env.ini", "missing: the camera and the control points all read as 0");
      return;
    }
    // Judged by its size before it is read, with the limit the viewer puts on it: one too large reads
    // as empty here, and the tables' check says it cannot be opened.
    const os::IniFile ini(Path("env.ini"), kMaxSceneTextBytes);
    constexpr const char* kAbsent = "\x7f";  // a missing key is a plain 0, no problem
    for (const EnvironmentKey& key : kEnvironmentKeys) {
      const std::string value = ini.ReadString(kEnvironmentSection, key.Name, kAbsent);
      if (value != kAbsent && !ui::TryStrToFloat(value)) Report("env.ini", ui::Format("[ENV] %s = '", key.Name) + os::SystemToUtf8(value) + "' reads as 0");
    }
  }

  // The viewer's own reader on the two text files; its error is what a scene load would show.
  bool CheckTables() {
    const auto error = TryReadSceneEnvironment(env_, folder_.BaseDir(), folder_.Name());
    if (error) ReportAt(error->File, DescribeSceneTableError(*error));
    return !error;
  }

  std::unique_ptr<MyXOBJ> LoadMesh(const std::string& file) {
    auto mesh = std::make_unique<MyXOBJ>();
    mesh->Init();
    if (!mesh->Load(device_, Path(file), kMeshLoadFlags, &budget_)) {
      Report(file, "cannot be loaded: " + DescribeMeshLoadError(*mesh->LoadError) + " (draws nothing)");
      return nullptr;
    }
    if (mesh->NumMaterials == 0) Report(file, "has no materials (draws nothing)");
    // The viewer draws such a material untextured and says nothing; the decoder's reason is kept here.
    for (const formats::FileError& error : mesh->TextureErrors) {
      std::string line = "texture '" + os::SystemToUtf8(error.File) + "' cannot be loaded: " + error.What + " (drawn untextured)";
      if (!os::FileExists(folder_.BaseDir() + "\\" + error.File)) {
        if (const auto hint = TextureHint(folder_.BaseDir(), folder_.Name(), error.File)) line += "; " + *hint;
      }
      Report(file, line);
    }
    for (const formats::FileError& warning : mesh->TextureWarnings)
      Report(file, "texture '" + os::SystemToUtf8(warning.File) + "' is damaged: " + warning.What + " (drawn as the decoder read it)");
    return mesh;
  }


  // Only the model: the background is meant to surround the camera.
  void CheckSize(const MyXOBJ& model) {
    std::vector<gfx::Vec3> positions(model.NumVertices);
    for (std::size_t i = 0; i < positions.size(); ++i) {
      gfx::MeshVertex v;
      std::memcpy(&v, model.VertexBuffer->Data() + i * sizeof v, sizeof v);
      positions[i] = v.Position;
    }
    if (const auto problem = ModelTooLarge(positions, {env_.LX, env_.LY, env_.LZ}, env_.Dist)) Report("model.x", *problem);
  }

  // The key shapes as a scene load reads them, by number, judged by the same fit rule as the morph and
  // charged to the same budget; only the reasons are kept, for the motions that reach them. A key
  // shape no motion reaches matters only for its share of the budget: when every pair fits at the
  // most its file sizes allow, nothing is left out, and those are not read at all.
  void LoadKeyShapes(const MyXOBJ& model, const std::set<int>& reached) {
    const std::uint64_t left = budget_.Limit() - std::min(budget_.Used(), budget_.Limit());
    const bool all_fit = MostKeyShapeCost(model.NumIndices) <= left;
    for (int number = 0; number < kMotionObjectCount; ++number) {
      if (all_fit && reached.count(number) == 0) continue;
      MyMotionOBJ key;
      key.Clear();
      key_errors_[static_cast<std::size_t>(number)] = key.Load(folder_, number, model.NumIndices, nullptr, &budget_);
    }
  }

  // What the budget can be charged for the key-shape pairs at the most, from their file sizes alone:
  // the model's corners from the .idt and, from the .vdt, the positions that 16-bit indices reach.
  std::uint64_t MostKeyShapeCost(std::size_t model_corners) const {
    std::uint64_t most = 0;
    for (int number = 0; number < kMotionObjectCount; ++number) {
      const auto idt = os::FileLength(Path(ui::Format("%d.idt", number)));
      const auto vdt = os::FileLength(Path(ui::Format("%d.vdt", number)));
      if (idt && vdt) most += std::uint64_t{model_corners} * 2 + std::min<std::uint64_t>(*vdt / 12, 65536) * 12;
    }
    return most;
  }

  // The motions the select table draws; the entries that name none are reported when asked.
  std::set<int> DrawnMotions(bool report) {
    std::set<int> drawn;
    for (int k = 0; k < kDrawnAlternatives; ++k)
      for (int p = 0; p < kSelectPoints; ++p) {
        const int m = env_.MotionSelect[static_cast<size_t>(k)][static_cast<size_t>(p)];
        if (m >= 0 && m < kMotionCount) {
          drawn.insert(m);
        } else if (report) {
          Report("marray.txt", ui::Format("alternative %d, point %d names motion %d, outside 0 to 19", k, p, m));
        }
      }
    return drawn;
  }

  // The key shapes the drawn motions play, as far as their step counts and numbers are in range.
  std::set<int> ReachedKeyShapes() {
    std::set<int> reached;
    for (int m : DrawnMotions(false)) {
      const int steps = env_.MotionSteps[static_cast<size_t>(m)];
      for (int slot = 0; steps < kFileSlots && slot <= steps; ++slot) {
        const int number = env_.MotionKeys[static_cast<size_t>(m)][static_cast<size_t>(slot)];
        if (number >= 0 && number < kMotionObjectCount) reached.insert(number);
      }
    }
    return reached;
  }

  void CheckMotions() {
    std::set<int> reported_keys;
    for (int m : DrawnMotions(true)) {
      const int steps = env_.MotionSteps[static_cast<size_t>(m)];
      if (m >= kFileMotions) Report("marray.txt", ui::Format("motion %d is not in motion.txt (its tables are all 0)", m));
      if (steps < 0 || steps >= kFileSlots) {
        Report("motion.txt", ui::Format("motion %d has %d steps: it reads slots past the 15 in the file", m, steps));
        continue;
      }
      for (int slot = 0; slot <= steps; ++slot) {
        const int number = env_.MotionKeys[static_cast<size_t>(m)][static_cast<size_t>(slot)];
        if (number < 0 || number >= kMotionObjectCount) {
          Report("motion.txt", ui::Format("motion %d, slot %d names key shape %d, outside 0 to 49", m, slot, number));
          continue;
        }
        if (!reported_keys.insert(number).second) continue;
        if (const auto& error = key_errors_[static_cast<std::size_t>(number)]) {
          ReportAt(error->File, ui::Format("key shape %d (motion %d) ", number, m) + DescribeKeyShapeError(*error));
        }
      }
    }
  }

  gfx::Device& device_;
  SceneFolder folder_;
  SceneEnvironment env_;
  formats::MemoryBudget budget_;
  std::array<std::optional<KeyShapeError>, kMotionObjectCount> key_errors_;
  std::vector<std::string> lines_;
};

}  // namespace

std::vector<int> SceneFolderNumbers(const std::string& base_dir) {
  std::vector<int> numbers;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(os::ResolvePath(base_dir), ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("dir", 0) != 0) continue;
    const std::optional<int> number = ui::TryStrToInt(name.substr(3));
    std::error_code type_ec;
    if (number && ui::Format("dir%d", *number) == name && entry.is_directory(type_ec)) numbers.push_back(*number);
  }
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

std::vector<std::string> CheckScene(gfx::Device& device, const std::string& base_dir, int scene_id) {
  const os::ListingScope listings;
  return SceneChecker(device, base_dir, scene_id).Run();
}
