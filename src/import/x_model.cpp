/*
 * Reads a DirectX .x model into an ImportedModel, refusing it when it has no triangles, too many
 * vertices or too many materials, and gathers the textures its materials name. Each material's
 * texture name is cleared and replaced by an entry in MaterialImage, either -1 or an index into
 * Images. A name is first reduced by InsideName to relative components, resolved against the
 * model's folder, and then read through ReadFileInside, so a link cannot lead the read out of that
 * folder. A resolved path that was already read reuses its image; a missing or outside texture
 * becomes a Note, while one that cannot be read fails the whole import.
 */
#include "import/x_model.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "formats/xfile/xfile.h"
#include "platform/os/file.h"
#include "platform/os/path.h"
#include "platform/os/read_inside.h"

namespace gltf {

namespace {

namespace fs = std::filesystem;

// The file extension in lower case (".bmp"), kept only when it is a plain short one.
std::string PlainExtension(const std::string& name) {
  // A backslash or slash found last means the final component has no dot: "dir.v2/face" gives "",
  // while "tex/face.BMP" gives ".bmp".
  const std::size_t dot = name.find_last_of(".\\/");
  // The length counts the dot, so ".jpeg" (5) is kept and ".tiffx" (6) is refused.
  if (dot == std::string::npos || name[dot] != '.' || name.size() - dot > 5) return "";
  std::string ext = name.substr(dot);
  for (char& c : ext) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.') return "";
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return ext;
}

// The name's components (either separator), or nothing when it could lead out of the model's
// folder: an absolute name, a drive, "..".
std::optional<std::string> InsideName(const std::string& name) {
  // A leading separator, any colon (a drive) or an embedded NUL refuses the name before it is
  // split.
  if (name.empty() || name.front() == '\\' || name.front() == '/' || name.find(':') != std::string::npos ||
      name.find('\0') != std::string::npos)
    return std::nullopt;
  std::string out;
  std::size_t start = 0;
  // The loop runs with start equal to the size so that the part after the last separator is taken;
  // "a\\b" yields "a" then "b", and a trailing separator yields an empty part that is skipped.
  while (start <= name.size()) {
    std::size_t end = name.find_first_of("\\/", start);
    if (end == std::string::npos) end = name.size();
    const std::string part = name.substr(start, end - start);
    // ".." anywhere refuses the whole name rather than cancelling the part before it.
    if (part == "..") return std::nullopt;
    if (!part.empty() && part != ".") out += (out.empty() ? "" : "/") + part;
    start = end + 1;
  }
  // A name made only of separators and "." parts has nothing left, so it is refused.
  if (out.empty()) return std::nullopt;
  return out;
}

}  // namespace

bool LooksLikeXFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char magic[4] = {};
  // A file shorter than four bytes fails the read and counts as not a .x file.
  return in.read(magic, 4) && std::string(magic, 4) == "xof ";
}

std::variant<ImportedModel, std::string> ReadXModel(const std::string& path) {
  const auto bytes = os::ReadUserFile(path, os::kMaxReadBytes);
  if (!bytes) return path + ": cannot be read";
  xfile::XFileResult read = xfile::ReadXFile(*bytes);
  if (const auto* error = std::get_if<xfile::XFileError>(&read)) return path + ": " + error->Message;
  ImportedModel model;
  model.Mesh = std::move(std::get<xfile::XMesh>(read));
  if (model.Mesh.Indices.empty()) return path + ": the model holds no triangles";
  if (model.Mesh.Vertices.size() > kMaxVertices)
    return path + ": more than 65,535 vertices (" + std::to_string(model.Mesh.Vertices.size()) + "); the key-shape files number vertices in 16 bits";
  if (model.Mesh.Materials.size() > kMaxMaterials)
    return path + ": more than " + std::to_string(kMaxMaterials) + " materials; the viewer takes at most that many";

  const std::string folder = fs::path(path).parent_path().string();
  std::map<std::string, int> found;  // resolved path -> image
  for (xfile::XMaterial& material : model.Mesh.Materials) {
    const std::string name = material.TextureFileName;
    // The raw name is dropped from the mesh; from here on, MaterialImage is the only link from a
    // material to its texture.
    material.TextureFileName.clear();
    // This is pushed before any continue, so MaterialImage keeps one entry per material, in
    // material order.
    model.MaterialImage.push_back(-1);
    if (name.empty()) continue;
    const auto inside = InsideName(name);
    // A bare file name has an empty parent folder, so it is resolved against ".".
    const std::string resolved = inside ? os::ResolvePath((folder.empty() ? "." : folder) + "/" + *inside) : "";
    std::error_code ec;
    // The error_code overload makes an inaccessible path count as not found instead of throwing.
    if (!inside || !fs::is_regular_file(resolved, ec)) {
      model.Notes.push_back("texture " + name + " was not found beside the model; its material shows no texture");
      continue;
    }
    // The map is keyed by the resolved path, so two materials whose names resolve to the same file
    // share one image.
    auto slot = found.find(resolved);
    if (slot == found.end()) {
      // A name the model holds: read only inside the model's folder, wherever a link leads.
      os::InsideRead image = os::ReadFileInside(folder.empty() ? "." : folder, resolved, os::kMaxReadBytes);
      if (image.Refusal == os::InsideRefusal::kOutside) {
        model.Notes.push_back("texture " + name + " lies outside the model's folder; its material shows no texture");
        continue;
      }
      // Any read failure other than the outside refusal aborts the import.
      if (!image.Bytes) return path + ": texture " + name + " cannot be read";
      model.Images.push_back({std::move(*image.Bytes), PlainExtension(name)});
      slot = found.emplace(resolved, static_cast<int>(model.Images.size()) - 1).first;
    }
    model.MaterialImage.back() = slot->second;
  }
  return model;
}

}  // namespace gltf
