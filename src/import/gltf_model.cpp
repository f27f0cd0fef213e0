/*
 * Turns a glTF 2.0 file into one merged, placed mesh with its materials, images, key shapes,
 * morph-weight animations and notes on what was left out. ReadModel checks the raw bytes first
 * (size, JSON nesting, required extensions), then has TinyGLTF parse them with its file reads and
 * image decoding routed through this module's callbacks. ModelBuilder then walks the scene to
 * collect placed meshes, checks the output size from accessor counts alone, and adds each
 * primitive's vertices, triangles, back faces and key shapes in that order. Its first failure ends
 * the build with a message naming the file. Morph weights and animations are read last, from one
 * placed mesh.
 */
#include "import/gltf_model.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <tuple>

#include <tiny_gltf.h>

#include "import/gltf_accessors.h"
#include "import/gltf_files.h"
#include "import/gltf_images.h"
#include "import/gltf_required.h"
#include "import/gltf_transform.h"
#include "import/json_nesting.h"
#include "platform/os/base64.h"
#include "platform/os/file.h"
#include "platform/os/read_inside.h"

namespace gltf {

namespace {

// Node depth at which Walk gives up; a node that is its own ancestor also ends here, since the
// walk has no other loop check.
constexpr int kMaxNodeDepth = 64;
// Placements beyond this fail in Walk; the cap also bounds CheckOutputSize's loop before any
// accessor is read.
constexpr std::size_t kMaxPlacedMeshes = 10000;
// Triangle corners the merged mesh may have (a million triangles): far more than a model of 65,535
// vertices needs.
constexpr std::size_t kMaxCorners = std::size_t{3} << 20;
// Far deeper than any glTF's own structure; the loader's parser recurses once a level.
constexpr std::size_t kMaxJsonDepth = 100;
// An animation is played in at most 14 steps; more key times than this are not worth keeping.
constexpr std::size_t kMaxKeyTimes = 100000;

// A placed mesh: its index in the model's meshes and the product of the world matrices along its
// node path.
struct Placement {
  int Mesh = 0;
  Mat4 World = kIdentity;
};

// Triangles of a primitive as vertex numbers, three each, in glTF's winding.
std::vector<std::uint32_t> Triangles(int mode, const std::vector<std::uint32_t>& corners) {
  std::vector<std::uint32_t> out;
  // Mode -1 is taken as triangles, the same as mode 4.
  if (mode == TINYGLTF_MODE_TRIANGLES || mode == -1) {
    // A trailing one or two corners that make no whole triangle are dropped: 8 corners keep 6, two
    // triangles.
    out.assign(corners.begin(), corners.end() - static_cast<std::ptrdiff_t>(corners.size() % 3));
  } else if (mode == TINYGLTF_MODE_TRIANGLE_STRIP) {
    for (std::size_t i = 2; i < corners.size(); ++i) {
      const bool odd = i % 2 == 1;
      // Every second triangle of a strip swaps its last two corners so that all face the same way:
      // corners 0..4 give (0,1,2), (1,3,2), (2,3,4).
      out.insert(out.end(), {corners[i - 2], corners[odd ? i : i - 1], corners[odd ? i - 1 : i]});
    }
  } else if (mode == TINYGLTF_MODE_TRIANGLE_FAN) {
    // Every triangle of a fan shares the first corner: 5 corners give (0,1,2), (0,2,3), (0,3,4).
    for (std::size_t i = 2; i < corners.size(); ++i) out.insert(out.end(), {corners[0], corners[i - 1], corners[i]});
  }
  return out;
}

// Area-weighted face normals summed at each vertex (in glTF's space and winding).
std::vector<float> ComputeNormals(const std::vector<float>& positions, const std::vector<std::uint32_t>& triangles) {
  // A vertex that no triangle uses keeps a zero normal.
  std::vector<float> normals(positions.size(), 0.0f);
  auto at = [&](std::uint32_t v) {
    return gfx::Vec3{positions[3 * v], positions[3 * v + 1], positions[3 * v + 2]};
  };
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
    // The cross product's length is twice the triangle's area, so larger faces weigh more in the
    // sum; nothing is normalised here.
    const gfx::Vec3 n = gfx::Cross(at(triangles[t + 1]) - at(triangles[t]), at(triangles[t + 2]) - at(triangles[t]));
    for (std::size_t k = 0; k < 3; ++k) {
      float* dst = &normals[3 * triangles[t + k]];
      dst[0] += n.x, dst[1] += n.y, dst[2] += n.z;
    }
  }
  return normals;
}

// Builds one ImportedModel from a loaded tinygltf::Model. Build runs CollectPlacements,
// CheckOutputSize, then AddPrimitive for each primitive of each placement, then ReadWeights.
// Members that fail store a message in error_ and return false or nothing, and Build returns that
// message. The model must outlive the builder, which keeps only a reference to it.
class ModelBuilder {
 public:
  ModelBuilder(const tinygltf::Model& model, const std::string& name, const ReadOptions& options)
      : m_(model), name_(name), options_(options) {}

  std::variant<ImportedModel, std::string> Build() {
    if (!CollectPlacements() || !CheckOutputSize()) return error_;
    std::size_t targets = 0;
    // With key shapes off, targets stays 0 and no key shapes, weights or animations are made.
    if (options_.KeyShapes)
      for (const Placement& p : placements_)
        for (const tinygltf::Primitive& prim : m_.meshes[static_cast<size_t>(p.Mesh)].primitives)
          targets = std::max(targets, prim.targets.size());
    if (targets > kMaxMorphTargets) {
      out_.Notes.push_back("the model has " + std::to_string(targets) + " morph targets; the first " +
                           std::to_string(kMaxMorphTargets) + " become key shapes");
      targets = kMaxMorphTargets;
    }
    // Sized before any primitive is added, as AddKeyShapes appends each vertex to every key shape
    // in step with Mesh.Vertices.
    out_.KeyShapes.resize(targets);
    for (const Placement& p : placements_) {
      const tinygltf::Mesh& mesh = m_.meshes[static_cast<size_t>(p.Mesh)];
      for (std::size_t i = 0; i < mesh.primitives.size(); ++i)
        if (!AddPrimitive(p, i)) return error_;
    }
    // A scene of only points and lines, or of primitives without triangles, ends here.
    if (out_.Mesh.Indices.empty()) return name_ + ": the scene holds no triangles";
    if (!out_.KeyShapes.empty()) ReadWeights();
    // Normals are always present: ComputeNormals fills them in for primitives without any.
    out_.Mesh.HasNormals = true;
    // Primitives without texture coordinates keep U and V at zero.
    out_.Mesh.HasTextureCoords = true;
    return std::move(out_);
  }

 private:
  // Returns false so that callers can end with return Fail(...); Build returns error_ when they
  // do.
  bool Fail(const std::string& problem) {
    error_ = name_ + ": " + problem;
    return false;
  }

  // The accessor's element count, or 0 for one that does not exist (reading it fails later).
  std::size_t Count(int accessor) const {
    // A negative or too-large accessor counts as 0 here; ReadFloats or ReadIndices reports it once
    // the primitive is read.
    if (accessor < 0 || static_cast<std::size_t>(accessor) >= m_.accessors.size()) return 0;
    return m_.accessors[static_cast<std::size_t>(accessor)].count;
  }

  // What the placed meshes would make, from the accessors' counts before any is read: a small file
  // that places one large buffer many times must not build gigabytes first.
  bool CheckOutputSize() {
    // Each primitive's count is capped at one past the limit, and the loop stops once the sum
    // passes it, so the sums cannot overflow. A mesh of 40,000 vertices placed twice gives 80,000
    // and fails before anything is read. Primitives that will share vertices are counted once
    // each, so this is an upper bound; back faces are checked later, in AddBackFaces.
    std::size_t vertices = 0, corners = 0;
    for (const Placement& p : placements_)
      for (const tinygltf::Primitive& prim : m_.meshes[static_cast<size_t>(p.Mesh)].primitives) {
        // Skipped for the same modes that AddPrimitive leaves out.
        if (prim.mode != -1 && prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != TINYGLTF_MODE_TRIANGLE_STRIP &&
            prim.mode != TINYGLTF_MODE_TRIANGLE_FAN)
          continue;
        const auto position = prim.attributes.find("POSITION");
        const std::size_t count = position == prim.attributes.end() ? 0 : Count(position->second);
        vertices += std::min(count, kMaxVertices + 1);
        // Without indices, a primitive's corners are its vertices in order.
        corners += std::min(prim.indices >= 0 ? Count(prim.indices) : count, kMaxCorners + 1);
        if (vertices > kMaxVertices)
          return Fail("more than 65,535 vertices (" + std::to_string(vertices) +
                      " so far); the key-shape files number vertices in 16 bits");
        if (corners > kMaxCorners)
          return Fail("more than " + std::to_string(kMaxCorners / 3) + " triangles; the viewer takes at most that many");
      }
    return true;
  }

  // The scene's nodes with meshes and their world matrices, in the order of a depth-first walk.
  bool CollectPlacements() {
    std::vector<int> roots;
    // Without a default scene, scene 0 is used; with no scenes at all, the parentless nodes are
    // taken.
    const int scene = m_.defaultScene >= 0 ? m_.defaultScene : 0;
    if (static_cast<std::size_t>(scene) < m_.scenes.size()) {
      roots = m_.scenes[static_cast<size_t>(scene)].nodes;
    } else {
      // No scene: every node that no other node names as a child.
      std::vector<bool> child(m_.nodes.size(), false);
      for (const tinygltf::Node& n : m_.nodes)
        for (int c : n.children)
          if (c >= 0 && static_cast<std::size_t>(c) < child.size()) child[static_cast<size_t>(c)] = true;
      for (std::size_t i = 0; i < child.size(); ++i)
        if (!child[i]) roots.push_back(static_cast<int>(i));
    }
    for (int root : roots) {
      // With a node name in the options, only roots of that name are walked; an invalid root is
      // skipped then, but fails in Walk otherwise.
      const bool named = root >= 0 && static_cast<std::size_t>(root) < m_.nodes.size() && m_.nodes[static_cast<size_t>(root)].name == options_.Node;
      if (!options_.Node.empty() && !named) continue;
      if (!Walk(root, kIdentity, 0)) return false;
    }
    return true;
  }

  bool Walk(int index, const Mat4& parent, int depth) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_.nodes.size()) return Fail("node " + std::to_string(index) + " does not exist");
    if (depth > kMaxNodeDepth) return Fail("the nodes nest deeper than " + std::to_string(kMaxNodeDepth) + " (a loop?)");
    const tinygltf::Node& node = m_.nodes[static_cast<size_t>(index)];
    // The parent's matrix times the node's own, so the parent's transform applies last.
    const Mat4 world = Multiply(parent, LocalMatrix(node));
    // Checked at every level, so a non-finite matrix cannot reach the children's products.
    if (!std::all_of(world.begin(), world.end(), [](double v) { return std::isfinite(v); }))
      return Fail("node " + std::to_string(index) + " has a transform that is not finite");
    if (node.mesh >= 0) {
      if (static_cast<std::size_t>(node.mesh) >= m_.meshes.size()) return Fail("node " + std::to_string(index) + " names a mesh that does not exist");
      if (placements_.size() >= kMaxPlacedMeshes) return Fail("the scene places more than 10000 meshes");
      // A node reached along two paths is placed twice, each with its own world matrix.
      placements_.push_back({node.mesh, world});
      if (node.skin >= 0)
        out_.Notes.push_back("mesh " + std::to_string(node.mesh) + " is skinned: it is taken in its rest pose, without its bones");
    }
    for (int child : node.children)
      if (!Walk(child, world, depth + 1)) return false;
    return true;
  }

  // The viewer's material for a glTF material (-1: glTF's default, plain white).
  std::optional<std::uint32_t> Material(int index) {
    // Cached by glTF index, -1 included, so every primitive with one material shares one viewer
    // material and one image lookup.
    const auto found = materials_.find(index);
    if (found != materials_.end()) return found->second;
    if (index >= 0 && static_cast<std::size_t>(index) >= m_.materials.size()) {
      Fail("material " + std::to_string(index) + " does not exist");
      return std::nullopt;
    }
    if (out_.Mesh.Materials.size() >= kMaxMaterials) {
      Fail("more than " + std::to_string(kMaxMaterials) + " materials; the viewer takes at most that many");
      return std::nullopt;
    }
    // These defaults stay for index -1; a glTF material overrides specular and power from its
    // roughness below.
    xfile::XMaterial x;
    x.Power = 16.0f;
    x.Specular[0] = x.Specular[1] = x.Specular[2] = 0.2f;
    int image = -1;
    if (index >= 0) {
      const tinygltf::Material& mat = m_.materials[static_cast<size_t>(index)];
      const auto& pbr = mat.pbrMetallicRoughness;
      // Non-finite colour factors become 1 and emissive ones 0, and each is clamped to 0..1.
      for (std::size_t c = 0; c < 4 && c < pbr.baseColorFactor.size(); ++c)
        x.Diffuse[c] = static_cast<float>(std::clamp(std::isfinite(pbr.baseColorFactor[c]) ? pbr.baseColorFactor[c] : 1.0, 0.0, 1.0));
      for (std::size_t c = 0; c < 3 && c < mat.emissiveFactor.size(); ++c)
        x.Emissive[c] = static_cast<float>(std::clamp(std::isfinite(mat.emissiveFactor[c]) ? mat.emissiveFactor[c] : 0.0, 0.0, 1.0));
      // Smooth surfaces get a small, sharp highlight; rough ones hardly any.
      const double rough = std::clamp(std::isfinite(pbr.roughnessFactor) ? pbr.roughnessFactor : 1.0, 0.0, 1.0);
      // Roughness 0.25 gives shine 0.75, specular 0.1 + 0.3 = 0.4 and power 8 + 42 = 50; a missing
      // or non-finite roughness counts as 1, giving specular 0.1 and power 8.
      const float shine = static_cast<float>(1.0 - rough);
      x.Specular[0] = x.Specular[1] = x.Specular[2] = 0.1f + 0.4f * shine;
      x.Power = 8.0f + 56.0f * shine;
      const int texture = pbr.baseColorTexture.index;
      if (texture >= 0) {
        const auto found_image = Image(index, texture);
        if (!found_image) return std::nullopt;
        image = *found_image;
      }
    }
    // Registered only once its image has been found, so a failure leaves no entry in the material
    // lists or the cache.
    const auto number = static_cast<std::uint32_t>(out_.Mesh.Materials.size());
    out_.Mesh.Materials.push_back(x);
    // Kept parallel to Mesh.Materials: entry n is the image of material n.
    out_.MaterialImage.push_back(image);
    materials_[index] = number;
    return number;
  }

  // The number in Images of the image that texture shows, taken from the file at its first use.
  std::optional<int> Image(int material, int texture) {
    if (static_cast<std::size_t>(texture) >= m_.textures.size()) {
      Fail("material " + std::to_string(material) + " names texture " + std::to_string(texture) + ", which does not exist");
      return std::nullopt;
    }
    // Cached by image source, so two textures with one source share one entry in Images.
    const int source = m_.textures[static_cast<size_t>(texture)].source;
    const auto slot = images_.find(source);
    if (slot != images_.end()) return slot->second;
    std::string why;
    // A source of -1 or out of range also goes to ImageBytes, whose message becomes the error.
    auto bytes = ImageBytes(m_, source, &why);
    if (!bytes) {
      error_ = name_ + ": " + why;
      return std::nullopt;
    }
    const int number = static_cast<int>(out_.Images.size());
    out_.Images.push_back(std::move(*bytes));
    images_[source] = number;
    return number;
  }

  // The texture-coordinate set the material's base colour texture uses.
  int UvSet(int material) const {
    if (material < 0 || static_cast<std::size_t>(material) >= m_.materials.size()) return 0;
    // A negative texCoord counts as set 0; primitives without a material also read TEXCOORD_0.
    return std::max(0, m_.materials[static_cast<size_t>(material)].pbrMetallicRoughness.baseColorTexture.texCoord);
  }

  std::optional<std::vector<float>> Attribute(const tinygltf::Primitive& prim, const std::string& name, int components,
                                              std::size_t count, const std::string& what) {
    const auto found = prim.attributes.find(name);
    // A missing attribute is an empty list, told apart from a failed read, which is nothing with
    // error_ set.
    if (found == prim.attributes.end()) return std::vector<float>();
    auto values = ReadFloats(m_, found->second, components, what + " " + name, &error_);
    if (!values) return std::nullopt;
    // Every attribute must have exactly one element per position.
    if (values->size() != count * static_cast<std::size_t>(components)) {
      Fail(what + " " + name + " has " + std::to_string(values->size() / static_cast<size_t>(components)) +
           " elements, POSITION " + std::to_string(count));
      return std::nullopt;
    }
    return values;
  }

  bool AddPrimitive(const Placement& placement, std::size_t index) {
    const tinygltf::Primitive& prim = m_.meshes[static_cast<size_t>(placement.Mesh)].primitives[index];
    const std::string what = "mesh " + std::to_string(placement.Mesh) + " primitive " + std::to_string(index);
    if (prim.mode != -1 && prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != TINYGLTF_MODE_TRIANGLE_STRIP &&
        prim.mode != TINYGLTF_MODE_TRIANGLE_FAN) {
      // Not a failure: only a note, and the rest of the model is still built.
      out_.Notes.push_back(what + " is made of points or lines and was left out");
      return true;
    }
    const auto position = prim.attributes.find("POSITION");
    if (position == prim.attributes.end()) return Fail(what + " has no POSITION");
    // Primitives of one placed mesh that share their vertex data (one per material, as korvel
    // export-glb writes them) share their vertices here too.
    const auto attribute = [&](const char* name) {
      const auto found = prim.attributes.find(name);
      return found == prim.attributes.end() ? -1 : found->second;
    };
    std::vector<int> targets;
    for (const auto& target : prim.targets) {
      const auto found = target.find("POSITION");
      targets.push_back(found == target.end() ? -1 : found->second);
    }
    // The key holds the placement's address, which stays fixed because placements_ is not changed
    // after CollectPlacements. Primitives that differ in any accessor, in the UV set their
    // material uses or in their target positions get vertices of their own.
    const VertexSource source{&placement, position->second, attribute("NORMAL"), attribute(("TEXCOORD_" + std::to_string(UvSet(prim.material))).c_str()), targets};
    // A primitive whose vertex data is already placed adds only its own triangles onto those
    // vertices; its key shapes were added with the vertices.
    if (const auto shared = shared_.find(source); shared != shared_.end()) {
      const auto [base, count] = shared->second;
      const auto corners = Corners(prim, count, what);
      // Material is asked only when the corners were read; either failing leaves error_ set.
      const auto material = corners ? Material(prim.material) : std::nullopt;
      if (!material) return false;
      const std::size_t first_face = out_.Mesh.FaceMaterials.size();
      AddTriangles(Triangles(prim.mode, *corners), base, Placer(placement.World).ReverseWinding(), *material);
      // The back faces copy the shared vertices once more, for this primitive's faces only.
      return !DoubleSided(prim.material) || AddBackFaces(base, count, first_face, prim.material, what);
    }
    const auto positions = ReadFloats(m_, position->second, 3, what + " POSITION", &error_);
    if (!positions) return false;
    // The vertex count comes from POSITION; every other attribute and index is checked against it.
    const std::size_t count = positions->size() / 3;
    const std::size_t base = out_.Mesh.Vertices.size();
    // Written as a subtraction so the sum cannot overflow: with 60,000 vertices placed, 6,000 more
    // exceed the 5,535 left and fail.
    if (count > kMaxVertices - base)
      return Fail("more than 65,535 vertices (" + std::to_string(base + count) +
                  " so far); the key-shape files number vertices in 16 bits");
    if (prim.attributes.count("COLOR_0"))
      out_.Notes.push_back(what + " has vertex colours, which are not carried; its material's colour shows instead");
    auto normals = Attribute(prim, "NORMAL", 3, count, what);
    auto uvs = Attribute(prim, "TEXCOORD_" + std::to_string(UvSet(prim.material)), 2, count, what);
    if (!normals || !uvs) return false;

    const auto corners = Corners(prim, count, what);
    if (!corners) return false;
    const std::vector<std::uint32_t> triangles = Triangles(prim.mode, *corners);
    // Computed in glTF's space from this primitive's triangles, before placement.
    if (normals->empty()) *normals = ComputeNormals(*positions, triangles);

    const auto material = Material(prim.material);
    if (!material) return false;
    const Placer place(placement.World);
    for (std::size_t v = 0; v < count; ++v) {
      xfile::XVertex x{};
      const gfx::Vec3 p = place.Position(&(*positions)[3 * v]), n = place.Normal(&(*normals)[3 * v]);
      x.Position[0] = p.x, x.Position[1] = p.y, x.Position[2] = p.z;
      x.Normal[0] = n.x, x.Normal[1] = n.y, x.Normal[2] = n.z;
      if (!uvs->empty()) x.U = (*uvs)[2 * v], x.V = (*uvs)[2 * v + 1];
      out_.Mesh.Vertices.push_back(x);
    }
    // Recorded only after the vertices are in, so a later primitive with the same source finds
    // them.
    shared_[source] = {base, count};
    // Marks where this primitive's faces start, so that AddBackFaces copies only those.
    const std::size_t first_face = out_.Mesh.FaceMaterials.size();
    AddTriangles(triangles, base, place.ReverseWinding(), *material);
    // Must come before AddBackFaces, which copies this primitive's entries in every key shape.
    if (!AddKeyShapes(prim, *positions, place, what)) return false;
    return !DoubleSided(prim.material) || AddBackFaces(base, count, first_face, prim.material, what);
  }

  // The mesh weights that drive the key shapes: the first placed mesh with morph targets stands for
  // all, as every mesh's target t becomes the one key shape t + 1.
  const Placement* WeightedPlacement() const {
    for (const Placement& p : placements_)
      for (const tinygltf::Primitive& prim : m_.meshes[static_cast<size_t>(p.Mesh)].primitives)
        if (!prim.targets.empty()) return &p;
    return nullptr;
  }

  void ReadWeights() {
    // One weight per key shape, 0 where the file gives none.
    const std::size_t shapes = out_.KeyShapes.size();
    out_.DefaultWeights.assign(shapes, 0.0f);
    const Placement* weighted = WeightedPlacement();
    if (weighted == nullptr) return;
    const tinygltf::Mesh& mesh = m_.meshes[static_cast<size_t>(weighted->Mesh)];
    // Weights past the key shapes are dropped, and non-finite ones stay 0.
    for (std::size_t t = 0; t < shapes && t < mesh.weights.size(); ++t)
      if (std::isfinite(mesh.weights[t])) out_.DefaultWeights[t] = static_cast<float>(mesh.weights[t]);
    // Only animations of the weighted mesh are read; those of other meshes are ignored.
    for (std::size_t a = 0; a < m_.animations.size(); ++a) ReadAnimation(a, weighted->Mesh);
  }

  // The animation's first channel of the morph weights of a node with the weighted mesh; a channel
  // that cannot be read leaves the animation out with a note.
  void ReadAnimation(std::size_t index, int mesh) {
    const tinygltf::Animation& animation = m_.animations[index];
    const std::string what = "animation " + std::to_string(index);
    for (const tinygltf::AnimationChannel& channel : animation.channels) {
      // Skips channels of other paths, of invalid nodes and of nodes with other meshes.
      if (channel.target_path != "weights" || channel.target_node < 0 ||
          static_cast<std::size_t>(channel.target_node) >= m_.nodes.size() ||
          m_.nodes[static_cast<size_t>(channel.target_node)].mesh != mesh)
        continue;
      if (channel.sampler < 0 || static_cast<std::size_t>(channel.sampler) >= animation.samplers.size()) {
        out_.Notes.push_back(what + " names a sampler that does not exist; it was left out");
        // Not a failure of the model: the animation is left out with a note.
        return;
      }
      const tinygltf::AnimationSampler& sampler = animation.samplers[static_cast<size_t>(channel.sampler)];
      std::string why;
      const auto times = ReadFloats(m_, sampler.input, 1, what + " input", &why);
      const auto values = times ? ReadFloats(m_, sampler.output, 1, what + " output", &why) : std::nullopt;
      // The target count comes from the mesh's first primitive; WeightedPlacement found this mesh
      // through a primitive with targets, so primitives is not empty.
      const std::size_t targets = m_.meshes[static_cast<size_t>(mesh)].primitives.front().targets.size();
      // A cubic spline keeps an in-tangent, the value and an out-tangent for every key time.
      const std::size_t per_time = targets * (sampler.interpolation == "CUBICSPLINE" ? 3 : 1);
      if (times && values && (times->empty() || per_time == 0 || values->size() != times->size() * per_time))
        why = what + " has " + std::to_string(values->size()) + " weights for " + std::to_string(times->size()) + " key times";
      // Later checks replace an earlier message, so the note shows the last problem found.
      if (times && !std::is_sorted(times->begin(), times->end())) why = what + " has key times that do not rise";
      if (times && times->size() > kMaxKeyTimes) why = what + " has more than " + std::to_string(kMaxKeyTimes) + " key times";
      if (!why.empty()) {
        out_.Notes.push_back(why + "; it was left out");
        return;
      }
      WeightAnimation out;
      out.Name = animation.name.empty() ? what : animation.name;
      out.Times = *times;
      // For 2 cubic targets, key time k's values start at k * 6 + 2, after its two in-tangents.
      const std::size_t value_at = per_time == targets ? 0 : targets;  // past the in-tangents
      for (std::size_t k = 0; k < times->size(); ++k) {
        std::vector<float> weights(out_.KeyShapes.size(), 0.0f);
        // Targets past the key shapes are dropped, and key shapes past the targets stay at weight
        // 0.
        for (std::size_t t = 0; t < weights.size() && t < targets; ++t) weights[t] = (*values)[k * per_time + value_at + t];
        out.Weights.push_back(std::move(weights));
      }
      out_.Animations.push_back(std::move(out));
      // Only the first matching channel of an animation is read.
      return;
    }
  }

  // The primitive's corners as vertex numbers below count: its indices, or its vertices in order.
  std::optional<std::vector<std::uint32_t>> Corners(const tinygltf::Primitive& prim, std::size_t count, const std::string& what) {
    std::vector<std::uint32_t> corners;
    if (prim.indices < 0) {
      // Without indices, corners 0..count-1 in order.
      for (std::size_t v = 0; v < count; ++v) corners.push_back(static_cast<std::uint32_t>(v));
      return corners;
    }
    auto read = ReadIndices(m_, prim.indices, what + " indices", &error_);
    if (!read) return std::nullopt;
    for (std::uint32_t c : *read)
      if (c >= count) {
        Fail(what + " names vertex " + std::to_string(c) + " of " + std::to_string(count));
        return std::nullopt;
      }
    return read;
  }

  // The triangles on the vertices from base, their winding reversed where the placement mirrors.
  void AddTriangles(const std::vector<std::uint32_t>& triangles, std::size_t base, bool reverse, std::uint32_t material) {
    // The cast cannot lose digits: base stays at most 65,535 under the vertex checks.
    const auto offset = static_cast<std::uint32_t>(base);
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
      out_.Mesh.Indices.push_back(offset + triangles[t]);
      // Reversing swaps the second and third corners: triangle (0,1,2) at base 10 becomes
      // (10,12,11).
      out_.Mesh.Indices.push_back(offset + triangles[reverse ? t + 2 : t + 1]);
      out_.Mesh.Indices.push_back(offset + triangles[reverse ? t + 1 : t + 2]);
      // One material per face, so Indices always holds three entries per FaceMaterials entry.
      out_.Mesh.FaceMaterials.push_back(material);
    }
  }

  bool DoubleSided(int material) const {
    return material >= 0 && static_cast<std::size_t>(material) < m_.materials.size() &&
           m_.materials[static_cast<size_t>(material)].doubleSided;
  }

  // The viewer draws front faces only: a double-sided material's faces get a back face each, on
  // vertices of their own whose normals point the other way (and which follow every key shape).
  bool AddBackFaces(std::size_t base, std::size_t count, std::size_t first_face, int material, const std::string& what) {
    const std::size_t copy = out_.Mesh.Vertices.size();
    // Written as a subtraction for the same reason as in AddPrimitive: the copies must also fit in
    // 16 bits.
    if (count > kMaxVertices - copy)
      return Fail(what + " has a double-sided material, and its back faces take the model past 65,535 vertices");
    for (std::size_t v = 0; v < count; ++v) {
      xfile::XVertex x = out_.Mesh.Vertices[base + v];
      for (float& n : x.Normal) n = -n;
      out_.Mesh.Vertices.push_back(x);
    }
    // With base 0, count 3 and copies starting at 3, face (0,1,2) gets the back face (3,5,4):
    // shifted and with two corners swapped.
    const auto shift = static_cast<std::uint32_t>(copy - base);
    // Fixed before the loop, so the back faces added in it are not copied again.
    const std::size_t faces_end = out_.Mesh.FaceMaterials.size();
    for (std::size_t f = first_face; f < faces_end; ++f) {
      const std::uint32_t a = out_.Mesh.Indices[3 * f], b = out_.Mesh.Indices[3 * f + 1], c = out_.Mesh.Indices[3 * f + 2];
      out_.Mesh.Indices.insert(out_.Mesh.Indices.end(), {a + shift, c + shift, b + shift});
      out_.Mesh.FaceMaterials.push_back(out_.Mesh.FaceMaterials[f]);
    }
    // The copies take the same positions as their originals in every key shape, so both sides move
    // together.
    for (std::vector<gfx::Vec3>& shape : out_.KeyShapes) {
      const std::vector<gfx::Vec3> same(shape.begin() + static_cast<std::ptrdiff_t>(base),
                                        shape.begin() + static_cast<std::ptrdiff_t>(base + count));
      shape.insert(shape.end(), same.begin(), same.end());
    }
    // The note is made once per material, however many primitives use it.
    if (back_faced_.insert(material).second)
      out_.Notes.push_back("material " + std::to_string(material) + " is double-sided: its faces were given back faces");
    return true;
  }

  bool AddKeyShapes(const tinygltf::Primitive& prim, const std::vector<float>& positions, const Placer& place,
                    const std::string& what) {
    const std::size_t count = positions.size() / 3;
    for (std::size_t t = 0; t < out_.KeyShapes.size(); ++t) {
      // Every key shape starts from the base positions; a primitive with fewer targets, or a
      // target without POSITION, keeps its base shape there.
      std::vector<float> moved = positions;
      if (t < prim.targets.size()) {
        const auto delta = prim.targets[t].find("POSITION");
        if (delta != prim.targets[t].end()) {
          const std::string name = what + " morph target " + std::to_string(t) + " POSITION";
          const auto d = ReadFloats(m_, delta->second, 3, name, &error_);
          if (!d) return false;
          // A target must move every vertex: three floats per position.
          if (d->size() != moved.size())
            return Fail(name + " has " + std::to_string(d->size() / 3) + " elements, POSITION " + std::to_string(count));
          for (std::size_t i = 0; i < moved.size(); ++i) moved[i] += (*d)[i];
        }
      }
      for (std::size_t v = 0; v < count; ++v) {
        const gfx::Vec3 p = place.Position(&moved[3 * v]);
        // A position finite in glTF's space may still overflow once moved and placed.
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return Fail(what + ": a position is out of range");
        out_.KeyShapes[t].push_back(p);
      }
    }
    return true;
  }

  const tinygltf::Model& m_;
  std::string name_;
  ReadOptions options_;
  ImportedModel out_;
  std::vector<Placement> placements_;
  // glTF material index (-1 included) to the viewer's material number.
  std::map<int, std::uint32_t> materials_;
  // Image source index to its position in Images.
  std::map<int, int> images_;
  // Materials that have already had a note about back faces.
  std::set<int> back_faced_;
  // What a primitive's vertices are made of, and where they went (first vertex, count).
  struct VertexSource {
    const Placement* Where;
    int Position, Normal, Uv;
    std::vector<int> Targets;
    bool operator<(const VertexSource& o) const {
      return std::tie(Where, Position, Normal, Uv, Targets) < std::tie(o.Where, o.Position, o.Normal, o.Uv, o.Targets);
    }
  };
  // Maps a vertex source to where its vertices went in Mesh.Vertices: first vertex and count.
  std::map<VertexSource, std::pair<std::size_t, std::size_t>> shared_;
  std::string error_;
};

// The scene files of a file korvel export-glb wrote; nothing for any other file, or when they are not
// all there and readable.
// The member of an object by name; nothing when the value is no object or has no such member
// (TinyGLTF's own Get asserts that the value is an object, and a stranger's extras may be anything).
const tinygltf::Value* MemberOf(const tinygltf::Value& value, const std::string& key) {
  // Has is asked first, since Get on a value that is not an object or has no such member cannot be
  // used here.
  return value.Has(key) ? &value.Get(key) : nullptr;
}

std::optional<ExportedScene> SceneOf(const tinygltf::Model& model) {
  // The scene is taken only when the extras member has a "files" object with all three files as
  // Base64 strings; any missing file or bad text gives nothing.
  const tinygltf::Value* scene = MemberOf(model.extras, kSceneExtras);
  const tinygltf::Value* files = scene != nullptr ? MemberOf(*scene, "files") : nullptr;
  if (files == nullptr) return std::nullopt;
  std::optional<std::string> text[3];
  const char* names[3] = {"env.ini", "motion.txt", "marray.txt"};
  for (int i = 0; i < 3; ++i) {
    const tinygltf::Value* file = MemberOf(*files, names[i]);
    if (file == nullptr || !file->IsString()) return std::nullopt;
    text[i] = os::Base64Decode(file->Get<std::string>());
    if (!text[i]) return std::nullopt;
  }
  return ExportedScene{*text[0], *text[1], *text[2]};
}

std::string FirstLine(const std::string& text) {
  // Without a newline, find gives npos and the whole text is kept; the line is then cut to 200
  // characters with "..." added.
  std::string line = text.substr(0, text.find('\n'));
  if (line.size() > 200) line = line.substr(0, 200) + "...";
  return line;
}

}  // namespace

std::variant<ImportedModel, std::string> ReadModel(const std::string& path, const ReadOptions& options) {
  // Reading is limited to kMaxModelBytes, so no larger file is taken into memory.
  const auto bytes = os::ReadUserFile(path, kMaxModelBytes);
  if (!bytes) return path + ": cannot be read, or is larger than " + std::to_string(kMaxModelBytes >> 20) + " MB";
  // A file is binary when it starts with "glTF", whatever its name.
  const bool binary = bytes->rfind("glTF", 0) == 0;
  // Checked before the parser, which recurses once per level of nesting; for a binary file only
  // its JSON chunk is measured.
  if (JsonNestingDepth(binary ? GlbJsonChunk(*bytes) : std::string_view(*bytes), kMaxJsonDepth) > kMaxJsonDepth)
    return path + ": its JSON nests deeper than " + std::to_string(kMaxJsonDepth) + " levels";
  // Before loading: a file that needs an extension (Draco compression, say) fails in the loader
  // with a message about its accessors, not about what it needs.
  const std::vector<std::string> required = RequiredExtensions(*bytes);
  // Only the first required extension is named, cut to one line.
  if (!required.empty()) return path + ": needs the glTF extension " + FirstLine(required.front()) + ", which is not supported";
  const std::string base_dir = std::filesystem::path(path).parent_path().string();
  // The files the model names get what is left of kMaxModelBytes after the model's own bytes.
  ModelFiles files(base_dir, kMaxModelBytes - bytes->size());
  tinygltf::Model model;
  std::string err, warn;
  bool loaded = false;
  try {
    tinygltf::TinyGLTF loader;
    // Images are kept as their encoded bytes rather than decoded by the loader.
    loader.SetImageLoader(KeepImageBytes, nullptr);
    loader.SetFsCallbacks(files.Callbacks());
    const auto* data = reinterpret_cast<const unsigned char*>(bytes->data());
    const auto size = static_cast<unsigned int>(bytes->size());
    loaded = binary ? loader.LoadBinaryFromMemory(&model, &err, &warn, data, size, base_dir)
                    : loader.LoadASCIIFromString(&model, &err, &warn, bytes->data(), size, base_dir);
  } catch (const std::exception& e) {
    // An exception from the loader is treated as a failed load with its message.
    err = e.what();
  }
  // A file the model names but may not read is the reason, whether it failed the load or left an
  // image empty.
  if (!files.Refused().empty()) return path + ": " + files.Refused();
  if (!loaded) return path + ": not a readable glTF 2.0 file (" + (err.empty() ? "no reason given" : FirstLine(err)) + ")";
  // Only asset versions starting with "2." are taken.
  if (model.asset.version.rfind("2.", 0) != 0)
    return path + ": not glTF 2.0 (its asset version is '" + FirstLine(model.asset.version) + "')";
  // Checked again after loading, as the loader's own list may name extensions that the byte scan
  // found none of.
  if (!model.extensionsRequired.empty())
    return path + ": needs the glTF extension " + model.extensionsRequired.front() + ", which is not supported";
  auto built = ModelBuilder(model, path, options).Build();
  if (auto* imported = std::get_if<ImportedModel>(&built)) {
    // Notes about extensions and the exported scene are added only to a model that built.
    for (const std::string& used : model.extensionsUsed)
      imported->Notes.push_back("the glTF extension " + FirstLine(used) + " is used but not needed; what it adds is left out");
    imported->Scene = SceneOf(model);
  }
  return built;
}

}  // namespace gltf
