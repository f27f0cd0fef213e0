/*
 * Each material becomes a key of its colour and power bits plus its texture name; the first
 * material with each key is kept, every index is mapped to its kept one, and the faces' materials
 * are rewritten through that map before the list is replaced.
 */
#include "formats/xfile/material_merge.h"

#include <bit>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/os/std_compat.h"

namespace xfile {
namespace {

// A material as the bits of its fields: -0 and 0, or two NaNs, stay apart as the file wrote them.
using MaterialKey = std::tuple<std::vector<std::uint32_t>, std::string>;

MaterialKey KeyOf(const XMaterial& m) {
  std::vector<std::uint32_t> bits;
  for (float f : m.Diffuse) bits.push_back(os::BitCast<std::uint32_t>(f));
  bits.push_back(os::BitCast<std::uint32_t>(m.Power));
  for (float f : m.Specular) bits.push_back(os::BitCast<std::uint32_t>(f));
  for (float f : m.Emissive) bits.push_back(os::BitCast<std::uint32_t>(f));
  return {std::move(bits), m.TextureFileName};
}

}  // namespace

void MergeEqualMaterials(XMesh& mesh) {
  std::map<MaterialKey, std::uint32_t> first;
  std::vector<std::uint32_t> renumbered(mesh.Materials.size());
  std::vector<XMaterial> kept;
  for (std::size_t i = 0; i < mesh.Materials.size(); ++i) {
    // For a repeated key, try_emplace keeps the earlier slot; materials A, B, A give kept A, B and
    // renumbered 0, 1, 0.
    const auto [at, added] = first.try_emplace(KeyOf(mesh.Materials[i]), static_cast<std::uint32_t>(kept.size()));
    if (added) kept.push_back(std::move(mesh.Materials[i]));
    renumbered[i] = at->second;
  }
  // Indices past the old list stay unchanged.
  for (std::uint32_t& material : mesh.FaceMaterials)
    if (material < renumbered.size()) material = renumbered[material];
  // This also drops the moved-from originals.
  mesh.Materials = std::move(kept);
}

}  // namespace xfile
