/*
 * Turns glTF accessors into plain float or index arrays, checking every reference and byte range
 * before anything is read. Locate checks an accessor's shape, component type and count, resolves
 * its buffer view through BufferViewBytes and confirms that the last element ends inside that
 * view, giving a Layout. ReadFloats and ReadIndices walk that Layout element by element at its
 * stride. ReadFloats then lays sparse values over the result through ApplySparse, which finds its
 * own byte ranges through ViewRange. Every failure goes through Fail, which sets the error text
 * when a pointer is given.
 */
#include "import/gltf_accessors.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <tiny_gltf.h>

namespace gltf {

namespace {

// Always returns false, so a caller can return its result directly; with a null error the message
// is dropped and only the false remains.
bool Fail(std::string* error, std::string_view what, const std::string& problem) {
  if (error) *error = std::string(what) + ": " + problem;
  return false;
}

// Bytes per component, or 0 for a type glTF does not define.
std::size_t ComponentBytes(int type) {
  switch (type) {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return 1;
    case TINYGLTF_COMPONENT_TYPE_SHORT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return 2;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
    case TINYGLTF_COMPONENT_TYPE_FLOAT: return 4;
    default: return 0;
  }
}

// Matrix and unknown types give 0, so Locate's comparison with the requested component count
// rejects them whenever a caller asks for 1 to 4.
int Components(int type) {
  switch (type) {
    case TINYGLTF_TYPE_SCALAR: return 1;
    case TINYGLTF_TYPE_VEC2: return 2;
    case TINYGLTF_TYPE_VEC3: return 3;
    case TINYGLTF_TYPE_VEC4: return 4;
    default: return 0;  // matrices are never vertex data here
  }
}

// Where the accessor's elements lie: the first element's bytes and the distance between elements.
// A null Data means the accessor has no buffer view: every element is zero.
struct Layout {
  // Stride stays 0 when Data is null. ElementBytes is the packed size of one element, and
  // ApplySparse reuses it to step through the sparse values.
  const unsigned char* Data = nullptr;
  std::size_t Count = 0, Stride = 0, ElementBytes = 0;
};

std::optional<Layout> Locate(const tinygltf::Model& model, int index, int components, std::string_view what,
                             std::string* error) {
  if (index < 0 || static_cast<std::size_t>(index) >= model.accessors.size()) {
    Fail(error, what, "accessor " + std::to_string(index) + " does not exist");
    return std::nullopt;
  }
  const tinygltf::Accessor& a = model.accessors[static_cast<std::size_t>(index)];
  if (Components(a.type) != components) {
    Fail(error, what, "accessor " + std::to_string(index) + " has " + std::to_string(Components(a.type)) +
                          " components, " + std::to_string(components) + " expected");
    return std::nullopt;
  }
  const std::size_t component_bytes = ComponentBytes(a.componentType);
  if (component_bytes == 0) {
    Fail(error, what, "accessor " + std::to_string(index) + " has an unknown component type");
    return std::nullopt;
  }
  // The cap comes before any size arithmetic: at most 2^22 elements at a stride of at most 252
  // span about 1.06e9 bytes, which is below 2^30, so the span computed below cannot overflow.
  if (a.count > kMaxAccessorCount) {
    Fail(error, what, "accessor " + std::to_string(index) + " has too many elements");
    return std::nullopt;
  }
  Layout layout;
  layout.Count = a.count;
  layout.ElementBytes = component_bytes * static_cast<std::size_t>(components);
  // With no buffer view, Data stays null; ReadFloats then keeps its zero-filled output, to which
  // sparse values may still be applied.
  if (a.bufferView < 0) return layout;  // all zeros
  const auto view = BufferViewBytes(model, a.bufferView, what, error);
  if (!view) return std::nullopt;
  const tinygltf::BufferView& bv = model.bufferViews[static_cast<std::size_t>(a.bufferView)];
  // A byteStride of 0 means tightly packed elements. For example, a VEC3 float accessor with no
  // stride gets a Stride of 12, while an explicit stride of 8 is refused because it is shorter
  // than the 12-byte element.
  layout.Stride = bv.byteStride != 0 ? bv.byteStride : layout.ElementBytes;
  if (layout.Stride < layout.ElementBytes || layout.Stride > 252) {
    Fail(error, what, "buffer view " + std::to_string(a.bufferView) + " has a stride that does not fit its elements");
    return std::nullopt;
  }
  if (a.count > 0) {
    // The last element's end, within the view; count and stride are small enough not to overflow.
    const std::size_t span = (a.count - 1) * layout.Stride + layout.ElementBytes;
    if (a.byteOffset > view->size() || span > view->size() - a.byteOffset) {
      Fail(error, what, "accessor " + std::to_string(index) + " reaches past the end of its buffer view");
      return std::nullopt;
    }
  }
  // Data points into the model's buffer, so the Layout is valid only while the model is alive and
  // unchanged.
  layout.Data = reinterpret_cast<const unsigned char*>(view->data()) + a.byteOffset;
  return layout;
}

template <class T>
T Load(const unsigned char* p) {
  // Copying with memcpy reads values from unaligned positions inside the buffer; the byte order is
  // the host's.
  T value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

// The bytes [offset, offset + size) of a buffer view, or nothing with error set.
std::optional<const unsigned char*> ViewRange(const tinygltf::Model& model, int view, long long offset,
                                              std::size_t size, std::string_view what, std::string* error);

// Sparse substitution: the elements named by the sparse indices replaced by the sparse values,
// each handed to decode(bytes, element).
template <class Decode>
bool ApplySparse(const tinygltf::Model& model, const tinygltf::Accessor& a, std::size_t element_bytes,
                 const Decode& decode, std::string_view what, std::string* error) {
  const auto& sparse = a.sparse;
  // The count must be between 1 and the accessor's element count, which Locate has already capped,
  // so count * element_bytes and count * index_bytes stay small.
  if (sparse.count < 1 || static_cast<std::size_t>(sparse.count) > a.count)
    return Fail(error, what, "the sparse accessor's count is out of range");
  const auto count = static_cast<std::size_t>(sparse.count);
  const int index_type = sparse.indices.componentType;
  const std::size_t index_bytes = ComponentBytes(index_type);
  if (index_type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE && index_type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
      index_type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
    return Fail(error, what, "the sparse indices must be unsigned integers");
  const auto indices = ViewRange(model, sparse.indices.bufferView, sparse.indices.byteOffset, count * index_bytes, what, error);
  // The values range is looked up only when the indices range was found, so error holds the first
  // failure and is not overwritten.
  const auto values = indices ? ViewRange(model, sparse.values.bufferView, sparse.values.byteOffset, count * element_bytes, what, error)
                              : std::nullopt;
  if (!indices || !values) return false;
  for (std::size_t i = 0; i < count; ++i) {
    const unsigned char* p = *indices + i * index_bytes;
    const std::size_t target = index_type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE    ? Load<std::uint8_t>(p)
                               : index_type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ? Load<std::uint16_t>(p)
                                                                                      : Load<std::uint32_t>(p);
    // Each index is checked against the accessor's count before decode writes to that element of
    // the output.
    if (target >= a.count) return Fail(error, what, "a sparse index names element " + std::to_string(target) + " of " + std::to_string(a.count));
    // A false result from decode has already set error, so it is passed on as it stands.
    if (!decode(*values + i * element_bytes, target)) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string_view> BufferViewBytes(const tinygltf::Model& model, int view, std::string_view what,
                                                std::string* error) {
  if (view < 0 || static_cast<std::size_t>(view) >= model.bufferViews.size()) {
    Fail(error, what, "buffer view " + std::to_string(view) + " does not exist");
    return std::nullopt;
  }
  const tinygltf::BufferView& bv = model.bufferViews[static_cast<std::size_t>(view)];
  if (bv.buffer < 0 || static_cast<std::size_t>(bv.buffer) >= model.buffers.size()) {
    Fail(error, what, "buffer view " + std::to_string(view) + " names a buffer that does not exist");
    return std::nullopt;
  }
  const std::vector<unsigned char>& data = model.buffers[static_cast<std::size_t>(bv.buffer)].data;
  // The offset is checked against the buffer size before being subtracted from it, so neither the
  // check nor the subtraction can wrap around.
  if (bv.byteOffset > data.size() || bv.byteLength > data.size() - bv.byteOffset) {
    Fail(error, what, "buffer view " + std::to_string(view) + " reaches past the end of its buffer (truncated file?)");
    return std::nullopt;
  }
  // A zero-length view yields a default string_view, so no pointer into the buffer is formed.
  if (bv.byteLength == 0) return std::string_view();
  return std::string_view(reinterpret_cast<const char*>(data.data()) + bv.byteOffset, bv.byteLength);
}

namespace {

std::optional<const unsigned char*> ViewRange(const tinygltf::Model& model, int view, long long offset,
                                              std::size_t size, std::string_view what, std::string* error) {
  const auto bytes = BufferViewBytes(model, view, what, error);
  if (!bytes) return std::nullopt;
  // The offset is signed here and is rejected when negative before it is compared with the view's
  // size, using the same order of checks as BufferViewBytes.
  if (offset < 0 || static_cast<unsigned long long>(offset) > bytes->size() || size > bytes->size() - static_cast<std::size_t>(offset)) {
    Fail(error, what, "the sparse data reaches past the end of its buffer view");
    return std::nullopt;
  }
  return reinterpret_cast<const unsigned char*>(bytes->data()) + offset;
}

}  // namespace

std::optional<std::vector<float>> ReadFloats(const tinygltf::Model& model, int accessor, int components,
                                             std::string_view what, std::string* error) {
  const auto layout = Locate(model, accessor, components, what, error);
  if (!layout) return std::nullopt;
  const tinygltf::Accessor& a = model.accessors[static_cast<std::size_t>(accessor)];
  const int type = a.componentType;
  // Only floats, or normalised byte and short integers, may stand for floats; unsigned int is
  // refused even when normalised. For example, a normalised UNSIGNED_SHORT passes, while a
  // non-normalised one fails.
  if (type != TINYGLTF_COMPONENT_TYPE_FLOAT && (!a.normalized || type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)) {
    Fail(error, what, "accessor " + std::to_string(accessor) + " holds integers where floats are expected");
    return std::nullopt;
  }
  const std::size_t width = static_cast<std::size_t>(components);
  // Zero-filled, so an accessor without a buffer view yields all zeros unless sparse values
  // replace some of them.
  std::vector<float> out(layout->Count * width, 0.0f);
  // Element `element` from the bytes at p into out.
  const auto decode = [&](const unsigned char* p, std::size_t element) {
    for (std::size_t c = 0; c < width; ++c) {
      const unsigned char* q = p + c * ComponentBytes(type);
      float v = 0;
      switch (type) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: v = Load<float>(q); break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: v = static_cast<float>(Load<std::uint8_t>(q)) / 255.0f; break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: v = static_cast<float>(Load<std::uint16_t>(q)) / 65535.0f; break;
        // Signed values are clamped at -1: -128 / 127 would be about -1.008, so the byte -128
        // gives -1 while 127 gives 1.
        case TINYGLTF_COMPONENT_TYPE_BYTE: v = std::max(static_cast<float>(Load<std::int8_t>(q)) / 127.0f, -1.0f); break;
        case TINYGLTF_COMPONENT_TYPE_SHORT: v = std::max(static_cast<float>(Load<std::int16_t>(q)) / 32767.0f, -1.0f); break;
        default: break;
      }
      // Integer components always give finite values, so in practice this rejects only NaN or
      // infinite floats; returning Fail makes the lambda return false.
      if (!std::isfinite(v))
        return Fail(error, what, "accessor " + std::to_string(accessor) + " holds a value that is not a finite number");
      out[element * width + c] = v;
    }
    return true;
  };
  // Dense elements are decoded first and sparse ones afterwards, so each sparse value replaces the
  // dense value at its index.
  if (layout->Data)
    for (std::size_t i = 0; i < layout->Count; ++i)
      if (!decode(layout->Data + i * layout->Stride, i)) return std::nullopt;
  if (a.sparse.isSparse && !ApplySparse(model, a, layout->ElementBytes, decode, what, error)) return std::nullopt;
  return out;
}

std::optional<std::vector<std::uint32_t>> ReadIndices(const tinygltf::Model& model, int accessor,
                                                      std::string_view what, std::string* error) {
  const auto layout = Locate(model, accessor, 1, what, error);
  if (!layout) return std::nullopt;
  if (model.accessors[static_cast<std::size_t>(accessor)].sparse.isSparse) {
    Fail(error, what, "sparse index accessors are not supported");
    return std::nullopt;
  }
  const int type = model.accessors[static_cast<std::size_t>(accessor)].componentType;
  if (type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE && type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
      type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT) {
    Fail(error, what, "indices must be unsigned integers");
    return std::nullopt;
  }
  std::vector<std::uint32_t> out(layout->Count, 0);
  // An index accessor without a buffer view yields that many zero indices.
  if (!layout->Data) return out;
  for (std::size_t i = 0; i < layout->Count; ++i) {
    const unsigned char* p = layout->Data + i * layout->Stride;
    out[i] = type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE    ? Load<std::uint8_t>(p)
             : type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ? Load<std::uint16_t>(p)
                                                              : Load<std::uint32_t>(p);
  }
  return out;
}

}  // namespace gltf
