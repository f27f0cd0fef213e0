/*
 * Checks a mesh against the loader's limits, then writes its index bytes with the faces reordered
 * by merged material and its positions as raw 32-bit floats. A refusal returns nothing and, when
 * why is given, puts a fixed reason in it.
 */
#include "authoring/key_shape_bytes.h"

#include <cstring>

#include "formats/xfile/material_merge.h"
#include "platform/gfx/mesh.h"

namespace authoring {

namespace {

// The mesh loader's limit on materials.
constexpr std::size_t kMostMaterials = 100;

std::optional<KeyShapeBytes> Refuse(std::string* why, const char* reason) {
  if (why) *why = reason;
  return std::nullopt;
}

void Put16(std::string& out, std::uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}

}  // namespace

std::optional<KeyShapeBytes> KeyShapeFileBytes(const xfile::XMesh& mesh, std::string* why) {
  const std::size_t vertices = mesh.Vertices.size(), corners = mesh.Indices.size();
  // Equal materials are one material to the loader, so their faces sort together.
  xfile::XMesh merged;
  merged.Materials = mesh.Materials;
  merged.FaceMaterials = mesh.FaceMaterials;
  xfile::MergeEqualMaterials(merged);
  // The material count is checked first, so a mesh that fails several checks reports this one.
  if (merged.Materials.size() > kMostMaterials) return Refuse(why, "more than 100 materials");
  if (vertices == 0 || corners == 0) return Refuse(why, "the mesh has no faces");
  if (vertices > gfx::kMaxMeshVertices) return Refuse(why, "more than 65535 vertices");
  if (corners % 3 != 0 || merged.FaceMaterials.size() != corners / 3) return Refuse(why, "inconsistent face lists");
  // Each index must name an existing vertex before any bytes are written.
  for (std::uint32_t i : mesh.Indices)
    if (i >= vertices) return Refuse(why, "an index past the vertices");

  KeyShapeBytes out;
  out.Indices.reserve(corners * 2);
  for (std::uint32_t face : gfx::FaceOrderByMaterial(merged.FaceMaterials))
    for (std::size_t k = 0; k < 3; ++k) Put16(out.Indices, mesh.Indices[3 * std::size_t{face} + k]);
  // Four vertices give 48 position bytes, just as two faces give 12 index bytes.
  out.Positions.resize(vertices * 12);
  for (std::size_t v = 0; v < vertices; ++v) std::memcpy(out.Positions.data() + 12 * v, mesh.Vertices[v].Position, 12);
  return out;
}

}  // namespace authoring
