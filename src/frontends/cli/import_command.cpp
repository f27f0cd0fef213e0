#include "frontends/cli/import_command.h"

#include <optional>
#include <ostream>

#include "frontends/cli/help_text.h"
#include "frontends/cli/verb_args.h"
#include "import/scene_export.h"
#include "import/scene_import.h"
#include "platform/ui/convert.h"

namespace cli {

namespace {

// The request, or nothing after a line on err.
std::optional<gltf::ImportRequest> ParseImportArgs(const std::vector<std::string>& args, std::ostream& err) {
  gltf::ImportRequest request;
  std::optional<int> scene;
  bool has_root = false;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--force") {
      request.Force = true;
    } else if (a == "--root" || a == "--scene" || a == "--background") {
      if (i + 1 >= args.size()) {
        err << "korvel import: option '" << a << "' needs a value\n";
        return std::nullopt;
      }
      const std::string& value = args[++i];
      if (a == "--root") request.Root = value, has_root = true;
      if (a == "--background") request.Background = value;
      if (a == "--scene") scene = ui::TryStrToInt(value);
      if (a == "--scene" && (!scene || *scene < 0)) {
        err << "korvel import: '" << value << "' is not a scene number\n";
        return std::nullopt;
      }
    } else if (LooksLikeOption(a)) {
      err << "korvel import: unknown option '" << a << "'\n";
      return std::nullopt;
    } else if (request.Model.empty()) {
      request.Model = a;
    } else {
      err << UsageError("import");
      return std::nullopt;
    }
  }
  if (request.Model.empty() || !scene || !has_root) {
    err << UsageError("import");
    return std::nullopt;
  }
  request.Scene = *scene;
  return request;
}

}  // namespace

int ImportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const auto request = ParseImportArgs(args, err);
  if (!request) return 2;
  const auto result = gltf::ImportScene(*request);
  if (const auto* error = std::get_if<std::string>(&result)) {
    err << "korvel import: " << *error << "\n";
    return 1;
  }
  const gltf::ImportSummary& s = std::get<gltf::ImportSummary>(result);
  out << s.Folder << ": " << s.Vertices << " vertices, " << s.Faces << " faces, " << s.Materials << " materials, "
      << s.Textures << " textures, key shapes 0 to " << s.KeyShapes - 1 << "\n";
  for (const std::string& note : s.Notes) out << "note: " << note << "\n";
  return 0;
}

}  // namespace cli

namespace cli {

int ExportGlbCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const auto parsed = ParseVerbArgs(args, true, err);
  if (!parsed) return 2;
  const std::optional<int> scene = parsed->Words.size() == 2 ? ui::TryStrToInt(parsed->Words[0]) : std::nullopt;
  if (!scene || *scene < 0) {
    err << UsageError("export-glb");
    return 2;
  }
  const auto result = gltf::ExportScene({parsed->Root, *scene, parsed->Words[1]});
  if (const auto* error = std::get_if<std::string>(&result)) {
    err << "korvel export-glb: " << *error << "\n";
    return 1;
  }
  const gltf::ExportSummary& s = std::get<gltf::ExportSummary>(result);
  out << parsed->Words[1] << ": " << s.KeyShapes << " key shapes, " << s.Motions << " motions, " << s.Textures
      << " textures\n";
  for (const std::string& note : s.Notes) out << "note: " << note << "\n";
  return 0;
}

}  // namespace cli
