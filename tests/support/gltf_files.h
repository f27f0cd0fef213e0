#pragma once
// Small glTF 2.0 files written by the tests: meshes with their nodes, materials, images and morph
// targets, as text (.gltf, everything in data URIs) or binary (.glb, everything in its buffer).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/math.h"

namespace test {

struct GltfPrimitive {
  std::vector<gfx::Vec3> Positions, Normals;  // no normals: the importer computes them
  std::vector<std::array<float, 2>> Uvs;
  std::vector<std::uint32_t> Indices;  // empty: none stored (the vertices in threes)
  int Material = -1;
  std::vector<std::vector<gfx::Vec3>> Targets;  // morph targets: position offsets per vertex
  bool SparseTargets = false;  // stored as sparse accessors (only the offsets that are not zero), as Blender does
};

struct GltfNode {
  int Mesh = -1;
  gfx::Vec3 Translation{0, 0, 0}, Scale{1, 1, 1};
  std::vector<int> Children;
};

struct GltfMaterial {
  std::array<float, 4> Colour{1, 1, 1, 1};
  int Image = -1;  // base colour texture
};

struct GltfImage {
  std::string Bytes;  // embedded
  std::string Uri;    // or an outside file, when set
};

struct GltfFile {
  std::string Version = "2.0";
  std::vector<std::vector<GltfPrimitive>> Meshes;
  std::vector<GltfNode> Nodes;
  std::vector<int> Roots;
  std::vector<GltfMaterial> Materials;
  std::vector<GltfImage> Images;
};

std::string GltfText(const GltfFile& file);
std::string GltfBinary(const GltfFile& file);

// A w x h PNG of one colour (0xRRGGBB).
std::string PngBytes(int w, int h, std::uint32_t rgb);

}  // namespace test
