/*
 * Writes one scene folder as a single binary glTF file: model.x, an optional bg.x, numbered key
 * shapes and the scene's environment tables. SceneExporter::Run works in a fixed order. Key shapes
 * are read into morph-target deltas before the model mesh is built, because AddMesh copies those
 * deltas. The model becomes node 0, which every animation targets. Every part is appended to one
 * GlbBuilder, whose JSON document and binary chunk grow together until Bytes assembles them.
 * Points are mirrored in z and triangle corners reordered on the way into glTF's space. Faulty but
 * skippable parts become notes; only model, environment or write failures stop the export.
 */
#include "import/scene_export.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>

#include <nlohmann/json.hpp>

#include "environment/scene_environment.h"
#include "formats/texture/texture_file.h"
#include "formats/xfile/xfile.h"
#include "import/gltf_model.h"
#include "mesh/morph.h"
#include "platform/gfx/image.h"
#include "platform/gfx/math.h"
#include "platform/os/base64.h"
#include "platform/os/file.h"
#include "platform/os/path.h"

namespace gltf {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using gfx::Vec3;

// Key shapes are probed as 0.x through 49.x.
constexpr int kKeyShapeRecords = 50;
constexpr double kFramesPerSecond = 60.0;
constexpr float kFieldOfViewY = 0.52359878f, kNearPlane = 0.1f, kFarPlane = 100.0f;
constexpr float kAspect = 640.0f / 480.0f;
// The GL enum values glTF uses for vertex-attribute and index buffer-view targets, and for float
// and 32-bit unsigned component types.
constexpr int kArrayBuffer = 34962, kElementArrayBuffer = 34963;
constexpr int kFloat = 5126, kUnsignedInt = 5125;

// The viewer is left-handed with z into the picture; glTF is right-handed with z out of it.
Vec3 ToGltf(Vec3 p) { return {p.x, p.y, -p.z}; }
Vec3 PositionOf(const xfile::XVertex& v) { return {v.Position[0], v.Position[1], v.Position[2]}; }

// The file's JSON and its binary chunk, built up together.
class GlbBuilder {
 public:
  json Doc = json::object();

  // The binary is first padded with zeros to a multiple of 4, so each view's byteOffset is
  // 4-aligned as float and 32-bit index accessors need. A target of 0 leaves the view untargeted,
  // as images and animation data are. Returns the view's index.
  int View(const std::string& bytes, int target) {
    while (bin_.size() % 4) bin_ += '\0';
    json view = {{"buffer", 0}, {"byteOffset", bin_.size()}, {"byteLength", bytes.size()}};
    if (target) view["target"] = target;
    Doc["bufferViews"].push_back(view);
    bin_ += bytes;
    return static_cast<int>(Doc["bufferViews"].size()) - 1;
  }

  // Floats, `width` to an element; min and max given for vectors that need them.
  int Floats(const std::vector<float>& values, int width, int target, bool bounds) {
    std::string bytes(values.size() * 4, '\0');
    if (!values.empty()) std::memcpy(bytes.data(), values.data(), bytes.size());
    const char* types[] = {"", "SCALAR", "VEC2", "VEC3", "VEC4"};
    json accessor = {{"bufferView", View(bytes, target)}, {"componentType", kFloat},
                     {"count", values.size() / static_cast<std::size_t>(width)}, {"type", types[width]}};
    // Per-component min and max are seeded from the first element. Width 3 over {1, 5, 2, -1, 7,
    // 0} gives min {-1, 5, 0} and max {1, 7, 2}; an empty list leaves both at zeros. glTF requires
    // these for POSITION and animation-input accessors.
    if (bounds) {
      std::vector<float> lo(static_cast<std::size_t>(width), 0.0f), hi(static_cast<std::size_t>(width), 0.0f);
      for (std::size_t i = 0; i < values.size(); ++i) {
        const std::size_t c = i % static_cast<std::size_t>(width);
        if (i < static_cast<std::size_t>(width)) lo[c] = hi[c] = values[i];
        lo[c] = std::min(lo[c], values[i]);
        hi[c] = std::max(hi[c], values[i]);
      }
      accessor["min"] = lo;
      accessor["max"] = hi;
    }
    return Add("accessors", accessor);
  }

  int Indices(const std::vector<std::uint32_t>& values) {
    std::string bytes(values.size() * 4, '\0');
    if (!values.empty()) std::memcpy(bytes.data(), values.data(), bytes.size());
    return Add("accessors", {{"bufferView", View(bytes, kElementArrayBuffer)}, {"componentType", kUnsignedInt},
                             {"count", values.size()}, {"type", "SCALAR"}});
  }

  // Appending to a list not yet in Doc creates it. The returned index is how other entries refer
  // to the new one.
  int Add(const char* list, json item) {
    Doc[list].push_back(std::move(item));
    return static_cast<int>(Doc[list].size()) - 1;
  }

  std::string Bytes() {
    // byteLength is the unpadded binary size; only the chunk written below is padded.
    Doc["buffers"] = json::array({{{"byteLength", bin_.size()}}});
    // With replace, invalid UTF-8 in names is substituted instead of making dump throw.
    std::string text = Doc.dump(-1, ' ', false, json::error_handler_t::replace);
    while (text.size() % 4) text += ' ';
    // JSON is padded with spaces and binary with zeros, the fill the .glb format prescribes for
    // each chunk.
    std::string bin = bin_;
    while (bin.size() % 4) bin += '\0';
    std::string out = "glTF";
    Put32(out, 2);
    // The total covers the header, both chunk headers and both padded chunks: a 100-byte JSON
    // chunk and a 40-byte binary one give 12 + 8 + 100 + 8 + 40 = 168.
    Put32(out, 12 + 8 + text.size() + 8 + bin.size());
    Put32(out, text.size());
    out += "JSON" + text;
    Put32(out, bin.size());
    out += std::string("BIN\0", 4) + bin;
    return out;
  }

 private:
  // Little-endian, low 32 bits of v.
  static void Put32(std::string& out, std::size_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  }
  std::string bin_;
};

// Unit normals in glTF's space: the file's where they have a length, otherwise the faces'.
std::vector<float> Normals(const xfile::XMesh& mesh) {
  // Face normals are summed per vertex, unnormalised and so weighted by area, for use only as a
  // fallback. Triangles with an out-of-range corner are skipped.
  std::vector<Vec3> sum(mesh.Vertices.size(), Vec3{0, 0, 0});
  for (std::size_t t = 0; t + 2 < mesh.Indices.size(); t += 3) {
    const std::uint32_t a = mesh.Indices[t], b = mesh.Indices[t + 1], c = mesh.Indices[t + 2];
    if (a >= sum.size() || b >= sum.size() || c >= sum.size()) continue;
    const Vec3 pa = PositionOf(mesh.Vertices[a]);
    // Clockwise fronts in the viewer's left-handed space.
    const Vec3 n = gfx::Cross(PositionOf(mesh.Vertices[b]) - pa, PositionOf(mesh.Vertices[c]) - pa);
    for (std::uint32_t v : {a, b, c}) sum[v] = sum[v] + n;
  }
  std::vector<float> out;
  for (std::size_t v = 0; v < mesh.Vertices.size(); ++v) {
    Vec3 n{mesh.Vertices[v].Normal[0], mesh.Vertices[v].Normal[1], mesh.Vertices[v].Normal[2]};
    // The file's own normal wins unless its length is tiny, zero or not finite; the negated test
    // also catches NaN.
    if (!(gfx::Length(n) > 1e-12f) || !std::isfinite(gfx::Length(n))) n = sum[v];
    // A vertex in no usable triangle ends up pointing up.
    if (!(gfx::Length(n) > 1e-12f) || !std::isfinite(gfx::Length(n))) n = {0, 1, 0};
    // Normalised in the viewer's space, then mirrored in z like positions.
    n = ToGltf(gfx::Vec3Normalize(n));
    out.insert(out.end(), {n.x, n.y, n.z});
  }
  return out;
}

std::vector<float> Positions(const std::vector<Vec3>& points) {
  std::vector<float> out;
  out.reserve(points.size() * 3);
  for (const Vec3& p : points) {
    const Vec3 q = ToGltf(p);
    out.insert(out.end(), {q.x, q.y, q.z});
  }
  return out;
}

std::vector<Vec3> PointsOf(const xfile::XMesh& mesh) {
  std::vector<Vec3> out;
  for (const xfile::XVertex& v : mesh.Vertices) out.push_back(PositionOf(v));
  return out;
}

// The scene's file as it lies in the folder, whole, for the extras; nothing when it is absent.
std::optional<std::string> FileText(const std::string& path) { return os::ReadWholeFile(os::ResolvePath(path)); }

class SceneExporter {
 public:
  // Scene 3 reads folder dir3 under Root. request_ is held by reference, so the request must
  // outlive the exporter.
  explicit SceneExporter(const ExportRequest& request) : request_(request), folder_("dir" + std::to_string(request.Scene)) {}

  std::variant<ExportSummary, std::string> Run() {
    const std::string dir = request_.Root + "/" + folder_ + "/";
    auto model = xfile::LoadXFile(dir + "model.x");
    if (const auto* error = std::get_if<xfile::XFileError>(&model)) return dir + "model.x: " + error->Message;
    const xfile::XMesh& mesh = std::get<xfile::XMesh>(model);
    SceneEnvironment env;
    // Environment errors end the export with the table's own description.
    if (const auto error = TryReadSceneEnvironment(env, request_.Root, folder_)) return DescribeSceneTableError(*error);

    // Must run before AddMesh for the model, which copies deltas_ into its morph targets.
    const int targets = ReadKeyShapes(mesh, dir);
    const int model_mesh = AddMesh(mesh, targets, "model");
    glb_.Add("nodes", {{"name", "model"}, {"mesh", model_mesh}});
    // The model's node was the first added, so it is node 0, the node AddMotions animates.
    std::vector<int> roots = {0};
    auto background = xfile::LoadXFile(dir + "bg.x");
    // A missing or broken background is only noted, and the background mesh is built with no morph
    // targets.
    if (const auto* bg = std::get_if<xfile::XMesh>(&background)) {
      roots.push_back(glb_.Add("nodes", {{"name", "background"}, {"mesh", AddMesh(*bg, 0, "background")}}));
    } else {
      summary_.Notes.push_back(dir + "bg.x: " + std::get<xfile::XFileError>(background).Message + "; the file has no background");
    }
    roots.push_back(AddCamera(env));
    const Vec3 points[4] = {{env.CP0X, env.CP0Y, env.CP0Z}, {env.CP1X, env.CP1Y, env.CP1Z}, {env.CP2X, env.CP2Y, env.CP2Z}, {env.CP3X, env.CP3Y, env.CP3Z}};
    for (int i = 0; i < 4; ++i) {
      // Each control point becomes an empty node at its mirrored position.
      const Vec3 p = ToGltf(points[i]);
      roots.push_back(glb_.Add("nodes", {{"name", "control point " + std::to_string(i)}, {"translation", {p.x, p.y, p.z}}}));
    }
    // With no morph targets there are no weights to animate.
    if (targets > 0) AddMotions(env, targets);
    glb_.Doc["asset"] = {{"version", "2.0"}, {"generator", "korvel export-glb"}};
    glb_.Doc["scene"] = 0;
    glb_.Doc["scenes"] = json::array({{{"name", folder_}, {"nodes", roots}}});
    glb_.Doc["extras"] = {{kSceneExtras, Extras(env, dir)}};

    // Bytes is called only after everything is added, since it writes the final buffer length into
    // the document.
    if (!os::WriteWholeFile(request_.Out, glb_.Bytes())) return request_.Out + ": cannot be written";
    summary_.KeyShapes = static_cast<std::size_t>(targets);
    return summary_;
  }

 private:
  // Key shapes i.x become morph target i (a missing one moves nothing); the number of targets.
  int ReadKeyShapes(const xfile::XMesh& mesh, const std::string& dir) {
    // last is the highest accepted file number, and targets run from 0 through last, so a gap
    // keeps its place as a delta that moves nothing. With only 0.x and 3.x, there are 4 targets
    // and 1 and 2 are empty.
    int last = -1;
    std::vector<std::optional<std::vector<Vec3>>> shapes(kKeyShapeRecords);
    for (int i = 0; i < kKeyShapeRecords; ++i) {
      const std::string name = std::to_string(i) + ".x";
      // An absent file is skipped without a note; unreadable files and vertex-count mismatches are
      // noted below.
      if (!fs::exists(os::ResolvePath(dir + name))) continue;
      auto shape = xfile::LoadXFile(dir + name);
      if (const auto* error = std::get_if<xfile::XFileError>(&shape)) {
        summary_.Notes.push_back(dir + name + ": " + error->Message + "; left out");
        continue;
      }
      const xfile::XMesh& m = std::get<xfile::XMesh>(shape);
      if (m.Vertices.size() != mesh.Vertices.size()) {
        summary_.Notes.push_back(dir + name + " has " + std::to_string(m.Vertices.size()) + " vertices, model.x " +
                                 std::to_string(mesh.Vertices.size()) + "; left out");
        continue;
      }
      shapes[static_cast<std::size_t>(i)] = PointsOf(m);
      // sources_ lists only accepted files, in number order.
      sources_.push_back(name);
      last = i;
    }
    const std::vector<Vec3> base = PointsOf(mesh);
    for (int i = 0; i <= last; ++i) {
      const auto& shape = shapes[static_cast<std::size_t>(i)];
      std::vector<Vec3> delta(base.size(), Vec3{0, 0, 0});
      if (shape)
        for (std::size_t v = 0; v < base.size(); ++v) delta[v] = (*shape)[v] - base[v];
      // Differences are taken in the viewer's space, then mirrored. Mirroring is linear, so this
      // equals the difference of mirrored points.
      deltas_.push_back(Positions(delta));
    }
    // Gives 0 when no file was accepted.
    return last + 1;
  }

  // The glTF material of a viewer material: its colours, and its texture as PNG.
  int AddMaterial(const xfile::XMaterial& m) {
    // For roughness, Power 8 gives 1, 64 gives 0 and 36 gives 0.5; powers beyond that range clamp.
    json pbr = {{"baseColorFactor", {m.Diffuse[0], m.Diffuse[1], m.Diffuse[2], m.Diffuse[3]}}, {"metallicFactor", 0.0}};
    // The importer's mapping of roughness to a highlight, the other way round.
    pbr["roughnessFactor"] = std::clamp(1.0 - (static_cast<double>(m.Power) - 8.0) / 56.0, 0.0, 1.0);
    json material = {{"pbrMetallicRoughness", pbr}, {"emissiveFactor", {m.Emissive[0], m.Emissive[1], m.Emissive[2]}}};
    // If any colour component lies outside 0 to 1, both colour lists are rewritten clamped.
    for (double c : {m.Diffuse[0], m.Diffuse[1], m.Diffuse[2], m.Diffuse[3], m.Emissive[0], m.Emissive[1], m.Emissive[2]})
      if (!(c >= 0 && c <= 1)) {
        material["pbrMetallicRoughness"]["baseColorFactor"] = {std::clamp(m.Diffuse[0], 0.0f, 1.0f), std::clamp(m.Diffuse[1], 0.0f, 1.0f),
                                                               std::clamp(m.Diffuse[2], 0.0f, 1.0f), std::clamp(m.Diffuse[3], 0.0f, 1.0f)};
        material["emissiveFactor"] = {std::clamp(m.Emissive[0], 0.0f, 1.0f), std::clamp(m.Emissive[1], 0.0f, 1.0f), std::clamp(m.Emissive[2], 0.0f, 1.0f)};
        break;
      }
    // Any diffuse alpha below 1 turns on blending.
    if (m.Diffuse[3] < 1.0f) material["alphaMode"] = "BLEND";
    // A texture that cannot be read leaves the material untextured rather than failing the export.
    if (!m.TextureFileName.empty())
      if (const auto texture = Texture(m.TextureFileName)) material["pbrMetallicRoughness"]["baseColorTexture"] = {{"index", *texture}};
    return glb_.Add("materials", material);
  }

  std::optional<int> Texture(const std::string& name) {
    const auto known = textures_.find(name);
    // Failures are cached too, so a bad texture is tried and noted once.
    if (known != textures_.end()) return known->second;
    // Textures resolve from the export root, not the scene folder.
    const auto decoded = gfx::LoadTextureFile(os::ResolvePath(request_.Root + "/" + name));
    std::optional<int> index;
    if (const auto* image = std::get_if<gfx::Image>(&decoded)) {
      const std::string png = gfx::EncodePng(*image, true);
      if (!png.empty()) {
        // The PNG goes into the binary chunk as an untargeted view that the image entry
        // references.
        const int picture = glb_.Add("images", {{"bufferView", glb_.View(png, 0)}, {"mimeType", "image/png"}, {"name", name}});
        index = glb_.Add("textures", {{"source", picture}});
        summary_.Textures += 1;
      }
    }
    if (!index) summary_.Notes.push_back("texture " + name + " cannot be read; its material is left without it");
    textures_[name] = index;
    return index;
  }

  // The mesh: one primitive per material, all on the same vertices, with the morph targets.
  int AddMesh(const xfile::XMesh& mesh, int targets, const char* name) {
    std::vector<float> uvs;
    for (const xfile::XVertex& v : mesh.Vertices) uvs.insert(uvs.end(), {v.U, v.V});
    // One set of position, normal and UV accessors serves every primitive of the mesh.
    const int position = glb_.Floats(Positions(PointsOf(mesh)), 3, kArrayBuffer, true);
    const int normal = glb_.Floats(Normals(mesh), 3, kArrayBuffer, false);
    const int uv = glb_.Floats(uvs, 2, kArrayBuffer, false);
    json target_list = json::array();
    // Target accessors are made once here, and the same list goes on each primitive.
    for (int t = 0; t < targets; ++t)
      target_list.push_back({{"POSITION", glb_.Floats(deltas_[static_cast<std::size_t>(t)], 3, kArrayBuffer, true)}});
    // std::map yields primitives in ascending material order.
    std::map<std::uint32_t, std::vector<std::uint32_t>> faces;  // by material
    // Only full triangles are taken, so trailing indices are ignored. Corners are stored as 0, 2,
    // 1, which reverses the winding.
    for (std::size_t f = 0; 3 * f + 2 < mesh.Indices.size(); ++f) {
      // A face without a material entry uses material 0; an index past Materials gets a default
      // XMaterial below.
      const std::uint32_t material = f < mesh.FaceMaterials.size() ? mesh.FaceMaterials[f] : 0;
      // Clockwise in the viewer, counter-clockwise in glTF.
      faces[material].insert(faces[material].end(), {mesh.Indices[3 * f], mesh.Indices[3 * f + 2], mesh.Indices[3 * f + 1]});
    }
    json primitives = json::array();
    for (const auto& [material, corners] : faces) {
      json primitive = {{"attributes", {{"POSITION", position}, {"NORMAL", normal}, {"TEXCOORD_0", uv}}}, {"indices", glb_.Indices(corners)}};
      // AddMaterial runs per primitive, so each primitive gets its own glTF material even when two
      // share a source material.
      primitive["material"] = AddMaterial(material < mesh.Materials.size() ? mesh.Materials[material] : xfile::XMaterial{});
      if (targets > 0) primitive["targets"] = target_list;
      primitives.push_back(primitive);
    }
    json out = {{"name", name}, {"primitives", primitives}};
    // All weights start at 0, showing the base shape.
    if (targets > 0) out["weights"] = std::vector<float>(static_cast<std::size_t>(targets), 0.0f);
    return glb_.Add("meshes", out);
  }

  // The starting camera, as the viewer's orbit camera places it, looking at the look-at point.
  int AddCamera(const SceneEnvironment& env) {
    const float cp = std::cos(env.Pitch);
    const Vec3 at{env.LX, env.LY, env.LZ};
    // The eye sits Dist from the look-at point, back along yaw and pitch. Yaw 0, pitch 0 and Dist
    // 5 around the origin put it at (0, 0, -5), which is (0, 0, 5) in glTF.
    const Vec3 eye{env.LX - env.Dist * std::sin(env.Yaw) * cp, env.LY + std::sin(env.Pitch) * env.Dist, env.LZ - env.Dist * std::cos(env.Yaw) * cp};
    const Vec3 e = ToGltf(eye), f0 = ToGltf(at) - e;
    // A glTF camera looks along its -z with +y up: the rotation that turns it to the look-at point.
    const Vec3 f = gfx::Length(f0) > 0 ? gfx::Vec3Normalize(f0) : Vec3{0, 0, -1};
    Vec3 r = gfx::Cross(f, {0, 1, 0});
    // Looking straight up or down makes the cross product vanish, and the right axis then falls
    // back to +x.
    r = gfx::Length(r) > 1e-6f ? gfx::Vec3Normalize(r) : Vec3{1, 0, 0};
    const Vec3 u = gfx::Cross(r, f), z = f * -1.0f;
    // Columns r, u, z of the rotation matrix to a quaternion.
    const float m00 = r.x, m11 = u.y, m22 = z.z, trace = m00 + m11 + m22;
    std::array<float, 4> q{};
    // Branching on the largest diagonal term keeps s away from zero. Continuing the example: f =
    // (0, 0, -1) gives r = (1, 0, 0), u = (0, 1, 0) and z = (0, 0, 1), so trace 3, s 4 and q = (0,
    // 0, 0, 1), no rotation.
    if (trace > 0) {
      const float s = std::sqrt(trace + 1.0f) * 2;
      q = {(u.z - z.y) / s, (z.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
      const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
      q = {0.25f * s, (u.x + r.y) / s, (z.x + r.z) / s, (u.z - z.y) / s};
    } else if (m11 > m22) {
      const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
      q = {(u.x + r.y) / s, 0.25f * s, (z.y + u.z) / s, (z.x - r.z) / s};
    } else {
      const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
      q = {(z.x + r.z) / s, (z.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
    }
    const float length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    for (float& c : q) c /= length;
    const int camera = glb_.Add("cameras", {{"name", "start"}, {"type", "perspective"},
                                            {"perspective", {{"yfov", kFieldOfViewY}, {"aspectRatio", kAspect}, {"znear", kNearPlane}, {"zfar", kFarPlane}}}});
    json node = {{"name", "camera"}, {"camera", camera}, {"translation", {e.x, e.y, e.z}}, {"rotation", q}};
    // A non-finite rotation or eye drops the rotation and places the camera at the origin.
    if (!std::all_of(q.begin(), q.end(), [](float c) { return std::isfinite(c); }) || !std::isfinite(e.x + e.y + e.z)) node.erase("rotation"), node["translation"] = {0, 0, 0};
    return glb_.Add("nodes", node);
  }

  // How long the viewer, at 60 frames a second and the resting morph speed, holds each step of a
  // motion: the frames its blend takes to pass 1.
  static double StepSeconds(int steps, float speed) {
    // The blend's advance per frame at 60 frames a second, spread over steps + 1.
    const double advance = kMorphTimeScale / kFramesPerSecond / (steps + 1) * static_cast<double>(speed);
    // The frames needed for the blend to pass the threshold. If advance were threshold / 2.5, that
    // is floor(2.5) + 1 = 3 frames, or 0.05 s.
    const double frames = std::floor(static_cast<double>(kStepThreshold) / advance) + 1;
    // Capped at one hour per step.
    return std::min(frames, kFramesPerSecond * 3600) / kFramesPerSecond;
  }

  void AddMotions(const SceneEnvironment& env, int targets) {
    for (int m = 0; m < kFileMotions; ++m) {
      const int steps = env.MotionSteps[static_cast<std::size_t>(m)];
      const float speed = env.MotionRates[static_cast<std::size_t>(m)];
      // Unusable step counts or speeds are dropped silently, unlike bad key numbers below.
      if (steps < 1 || steps >= kFileSlots || !(speed > 0) || !std::isfinite(speed)) continue;
      const auto& keys = env.MotionKeys[static_cast<std::size_t>(m)];
      // Only keys 0 through steps are checked, and each must be a morph target index.
      if (!std::all_of(keys.begin(), keys.begin() + steps + 1, [&](int k) { return k >= 0 && k < targets; })) {
        summary_.Notes.push_back("motion " + std::to_string(m) + " names a key shape the scene does not have; left out");
        continue;
      }
      const double step = StepSeconds(steps, speed);
      std::vector<float> times, weights;
      for (int s = 0; s <= steps; ++s) {
        times.push_back(static_cast<float>(step * s));
        // There is one weight per target at each key time, 1 on that key's target. Steps 2, keys
        // {0, 3, 0} and 4 targets give 1 0 0 0, 0 0 0 1, 1 0 0 0 at times 0, step and 2 step.
        for (int t = 0; t < targets; ++t) weights.push_back(t == keys[static_cast<std::size_t>(s)] ? 1.0f : 0.0f);
      }
      // Times carry bounds as animation input; weights need none. Both views are untargeted.
      const int input = glb_.Floats(times, 1, 0, true), output = glb_.Floats(weights, 1, 0, false);
      // LINEAR sampling cross-fades node 0's weights from one key shape to the next.
      glb_.Add("animations", {{"name", "motion " + std::to_string(m)},
                              {"samplers", {{{"input", input}, {"output", output}, {"interpolation", "LINEAR"}}}},
                              {"channels", {{{"sampler", 0}, {"target", {{"node", 0}, {"path", "weights"}}}}}}});
      summary_.Motions += 1;
    }
  }

  json Extras(const SceneEnvironment& env, const std::string& dir) {
    json values = json::object();
    // Each environment value is read through its member pointer in kEnvironmentKeys and stored
    // under its name.
    for (const EnvironmentKey& key : kEnvironmentKeys) values[key.Name] = env.*key.Member;
    json motions = json::array();
    // Every motion is recorded as read, including those AddMotions left out, with all kFileSlots
    // keys.
    for (int m = 0; m < kFileMotions; ++m) {
      const int steps = env.MotionSteps[static_cast<std::size_t>(m)];
      const auto& keys = env.MotionKeys[static_cast<std::size_t>(m)];
      motions.push_back({{"steps", steps}, {"speed", env.MotionRates[static_cast<std::size_t>(m)]},
                         {"keys", std::vector<int>(keys.begin(), keys.begin() + kFileSlots)}});
    }
    json select = json::array();
    for (const auto& alternative : env.MotionSelect) select.push_back(std::vector<int>(alternative.begin(), alternative.end()));
    // The scene's own files, byte for byte (their labels are in the system code page, not UTF-8).
    json files = json::object();
    for (const char* name : {"env.ini", "motion.txt", "marray.txt"})
      if (const auto text = FileText(dir + name)) files[name] = os::Base64Encode(*text);
    return {{"scene", request_.Scene}, {"env", values}, {"motions", motions}, {"select", select},
            {"sources", {{"model", "model.x"}, {"background", "bg.x"}, {"keyShapes", sources_}}}, {"files", files}};
  }

  const ExportRequest& request_;
  std::string folder_;
  GlbBuilder glb_;
  ExportSummary summary_;
  // Position deltas per morph target, already in glTF space.
  std::vector<std::vector<float>> deltas_;
  std::vector<std::string> sources_;
  // Maps a texture name to its texture index, or to nullopt once its load has failed.
  std::map<std::string, std::optional<int>> textures_;
};

}  // namespace

std::variant<ExportSummary, std::string> ExportScene(const ExportRequest& request) {
  // Rejected before a folder name such as dir-1 is built.
  if (request.Scene < 0) return std::string("the scene number must not be negative");
  return SceneExporter(request).Run();
}

}  // namespace gltf
