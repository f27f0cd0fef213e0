#pragma once
// Reading glTF accessors out of their buffers. Every offset, stride and count is checked against the
// bytes the buffer really holds before anything is read; a file may be hostile.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tinygltf {
class Model;
}

namespace gltf {

// More elements than this in one accessor are refused before anything is allocated.
inline constexpr std::size_t kMaxAccessorCount = std::size_t{1} << 22;

// The accessor's elements as floats, `components` per element (3 for VEC3). Float components are
// taken as they are (and must be finite); normalised integer components are mapped to 0..1 or -1..1
// as glTF defines. Nothing, with error set, when the accessor is missing, of another shape, or
// reaches past its data. `what` names the accessor in the error ("mesh 0 primitive 1 POSITION").
std::optional<std::vector<float>> ReadFloats(const tinygltf::Model& model, int accessor, int components,
                                             std::string_view what, std::string* error);

// An index accessor: unsigned 8-, 16- or 32-bit scalars.
std::optional<std::vector<std::uint32_t>> ReadIndices(const tinygltf::Model& model, int accessor,
                                                      std::string_view what, std::string* error);

// The bytes of a buffer view, checked against its buffer.
std::optional<std::string_view> BufferViewBytes(const tinygltf::Model& model, int view, std::string_view what,
                                                std::string* error);

}  // namespace gltf
