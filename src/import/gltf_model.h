#pragma once
// A glTF 2.0 file (.gltf with its buffers and images, or .glb) made into one mesh in the viewer's
// space, with its key shapes and the images its materials use.
#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/gfx/math.h"
#include "formats/xfile/xfile.h"

namespace gltf {

// What a model may hold: the key-shape files carry 16-bit vertex numbers, and the viewer keeps 50
// key shapes, the base shape and 49 more.
inline constexpr std::size_t kMaxVertices = 65535;
inline constexpr std::size_t kMaxMaterials = 100;
inline constexpr std::size_t kMaxMorphTargets = 49;

// An image as stored in the file (PNG or JPEG bytes), with the extension it is written under.
struct EncodedImage {
  std::string Bytes;
  std::string Extension;  // ".png" or ".jpg"
};

// An animation of the morph weights: at each key time, the weight of every morph target (as many as
// KeyShapes).
struct WeightAnimation {
  std::string Name;
  std::vector<float> Times;                 // seconds, rising
  std::vector<std::vector<float>> Weights;  // one list per key time
};

// The member of a glTF file's extras in which korvel export-glb keeps the scene.
inline constexpr const char* kSceneExtras = "korvelScene";

// The scene files a file written by korvel export-glb keeps in its extras, byte for byte.
struct ExportedScene {
  std::string Environment, Motions, Select;  // env.ini, motion.txt, marray.txt
};

struct ImportedModel {
  // The meshes of the file's scene, each placed by its node's transform, merged in node order; every
  // primitive keeps its vertex order. Left-handed: z is mirrored and every triangle's winding
  // reversed, so that what faced +z (towards a glTF viewer) faces the viewer's default camera.
  // Materials carry no texture names yet: MaterialImage says which image each one shows.
  xfile::XMesh Mesh;
  std::vector<int> MaterialImage;  // one per material: an index into Images, or -1
  std::vector<EncodedImage> Images;
  // Key shape k (1, 2, ...): every vertex's position with morph target k - 1 at full weight, in the
  // same space as Mesh. Meshes with fewer targets keep their base shape in the later key shapes.
  std::vector<std::vector<gfx::Vec3>> KeyShapes;
  // The weights the file gives its morph targets when nothing animates them (one per key shape, 0
  // when the file gives none), and its animations of them.
  std::vector<float> DefaultWeights;
  std::vector<WeightAnimation> Animations;
  std::vector<std::string> Notes;  // what was left out (extra morph targets, points and lines)
  std::optional<ExportedScene> Scene;  // set for a file that korvel export-glb wrote
};

struct ReadOptions {
  bool KeyShapes = true;  // read morph targets (a background needs none)
  std::string Node;       // only the scene's root nodes of this name (empty: all of them)
};

// Reads the file; a text or binary file is told by its first bytes, not its name. On failure, the
// reason, naming the file.
std::variant<ImportedModel, std::string> ReadModel(const std::string& path, const ReadOptions& options);

}  // namespace gltf
