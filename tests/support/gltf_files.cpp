/*
 * Builds small glTF 2.0 files from a GltfFile in memory. A private Document turns nodes, meshes,
 * materials and images into the JSON tree, and appends every array's bytes to one blob, each
 * through its own buffer view. GltfText embeds that blob, and any embedded images, as base64 data
 * URIs. GltfBinary packs the JSON and the blob into the two chunks of a .glb container. The blob
 * is complete only when the constructor finishes, so the single buffer's byte length is written
 * last; PngBytes makes image bytes by writing a PNG to a temporary file and reading it back.
 */
#include "support/gltf_files.h"

#include <cstring>
#include <filesystem>
#include <random>

#include <nlohmann/json.hpp>

#include "platform/gfx/image.h"
#include "platform/os/base64.h"
#include "platform/os/file.h"

namespace test {

namespace {

using nlohmann::json;

// The document with every array in one buffer; images embedded go into buffer views when binary.
class Document {
 public:
  // Indices from the file (mesh, children, roots, material image) go into the JSON unchanged, so
  // they must already be valid positions in the matching arrays; nothing here checks them.
  Document(const GltfFile& file, bool binary) {
    doc_["asset"] = {{"version", file.Version}};
    doc_["scene"] = 0;
    doc_["scenes"] = json::array({{{"nodes", file.Roots}}});
    for (const GltfNode& n : file.Nodes) {
      json node = json::object();
      if (n.Mesh >= 0) node["mesh"] = n.Mesh;
      node["translation"] = {n.Translation.x, n.Translation.y, n.Translation.z};
      node["scale"] = {n.Scale.x, n.Scale.y, n.Scale.z};
      if (!n.Children.empty()) node["children"] = n.Children;
      // push_back on a key not yet set turns it into an array, so a file with no nodes gets no
      // "nodes" key at all; the same holds for meshes, materials, textures and images.
      doc_["nodes"].push_back(node);
    }
    for (const auto& mesh : file.Meshes) {
      json prims = json::array();
      // Each primitive appends its accessors and views to the blob as it is built.
      for (const GltfPrimitive& p : mesh) prims.push_back(Primitive(p));
      doc_["meshes"].push_back({{"primitives", prims}});
    }
    for (const GltfMaterial& m : file.Materials) {
      json pbr = {{"baseColorFactor", m.Colour}};
      if (m.Image >= 0) pbr["baseColorTexture"] = {{"index", m.Image}};
      doc_["materials"].push_back({{"pbrMetallicRoughness", pbr}});
    }
    for (size_t i = 0; i < file.Images.size(); ++i) {
      const GltfImage& image = file.Images[i];
      // There is one texture per image, in the same order, so a material's Image index also serves
      // as its texture index.
      doc_["textures"].push_back({{"source", i}});
      // An outside Uri takes precedence over embedded bytes in both modes.
      if (!image.Uri.empty()) {
        doc_["images"].push_back({{"uri", image.Uri}});
      } else if (binary) {
        doc_["images"].push_back({{"bufferView", View(image.Bytes)}, {"mimeType", "image/png"}});
      } else {
        doc_["images"].push_back({{"uri", "data:image/png;base64," + os::Base64Encode(image.Bytes)}});
      }
    }
    // This must follow every View call above, since only now does blob_ hold all the bytes.
    json buffer = {{"byteLength", blob_.size()}};
    if (!binary) buffer["uri"] = "data:application/octet-stream;base64," + os::Base64Encode(blob_);
    doc_["buffers"] = json::array({buffer});
  }

  std::string Json() const { return doc_.dump(); }
  const std::string& Blob() const { return blob_; }

 private:
  // Pads the blob with zero bytes to a multiple of 4 before each view, so every view starts 4-byte
  // aligned; a blob of 14 bytes grows to 16, and the new view's byteOffset is 16. Returns the new
  // view's index.
  int View(const std::string& bytes) {
    while (blob_.size() % 4) blob_ += '\0';
    doc_["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", blob_.size()}, {"byteLength", bytes.size()}});
    blob_ += bytes;
    return static_cast<int>(doc_["bufferViews"].size()) - 1;
  }

  template <class T>
  int Accessor(const std::vector<T>& values, const char* type, int component_type) {
    // Copies the vector's raw bytes in host byte order; an empty vector still gets a view and an
    // accessor of length zero.
    std::string bytes(values.size() * sizeof(T), '\0');
    if (!values.empty()) std::memcpy(bytes.data(), values.data(), bytes.size());
    const int view = View(bytes);
    doc_["accessors"].push_back({{"bufferView", view}, {"componentType", component_type}, {"count", values.size()}, {"type", type}});
    return static_cast<int>(doc_["accessors"].size()) - 1;
  }
  int Vec3s(const std::vector<gfx::Vec3>& v) {
    static_assert(sizeof(gfx::Vec3) == 12);
    return Accessor(v, "VEC3", 5126);
  }

  // Stores only the non-zero offsets. The accessor has no bufferView, so its base is all zeros,
  // and the sparse part lists the indices and their values. For a target {0,0,0},{1,2,3},{0,0,0},
  // indices is {1}, values holds one Vec3, count is 3 and the sparse count is 1.
  int SparseVec3s(const std::vector<gfx::Vec3>& v) {
    std::vector<std::uint32_t> indices;
    std::vector<gfx::Vec3> values;
    for (std::uint32_t i = 0; i < v.size(); ++i)
      if (v[i].x != 0 || v[i].y != 0 || v[i].z != 0) indices.push_back(i), values.push_back(v[i]);
    // A target of only zero offsets falls back to a dense accessor, since no sparse part of count
    // zero is ever written.
    if (indices.empty()) return Vec3s(v);
    const int index_view = View(std::string(reinterpret_cast<const char*>(indices.data()), indices.size() * 4));
    const int value_view = View(std::string(reinterpret_cast<const char*>(values.data()), values.size() * 12));
    doc_["accessors"].push_back({{"componentType", 5126}, {"count", v.size()}, {"type", "VEC3"},
                                 {"sparse", {{"count", indices.size()},
                                             {"indices", {{"bufferView", index_view}, {"componentType", 5125}}},
                                             {"values", {{"bufferView", value_view}}}}}});
    return static_cast<int>(doc_["accessors"].size()) - 1;
  }

  json Primitive(const GltfPrimitive& p) {
    // Positions are always written, even when empty; the other attributes are written only when
    // present.
    json prim = {{"attributes", {{"POSITION", Vec3s(p.Positions)}}}};
    if (!p.Normals.empty()) prim["attributes"]["NORMAL"] = Vec3s(p.Normals);
    if (!p.Uvs.empty()) prim["attributes"]["TEXCOORD_0"] = Accessor(p.Uvs, "VEC2", 5126);
    if (!p.Indices.empty()) prim["indices"] = Accessor(p.Indices, "SCALAR", 5125);
    if (p.Material >= 0) prim["material"] = p.Material;
    for (const auto& target : p.Targets)
      prim["targets"].push_back({{"POSITION", p.SparseTargets ? SparseVec3s(target) : Vec3s(target)}});
    return prim;
  }

  json doc_ = json::object();
  std::string blob_;
};

// Appends v as four little-endian bytes, as the .glb header and chunk lengths need.
void Put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

std::string GltfText(const GltfFile& file) { return Document(file, false).Json(); }

std::string GltfBinary(const GltfFile& file) {
  const Document doc(file, true);
  // The JSON chunk is padded with spaces and the binary chunk with zeros to multiples of 4; the
  // buffer's byteLength in the JSON keeps the unpadded size.
  std::string text = doc.Json(), blob = doc.Blob();
  while (text.size() % 4) text += ' ';
  while (blob.size() % 4) blob += '\0';
  std::string out = "glTF";
  Put32(out, 2);
  // The total length is the 12-byte header plus each chunk's 8-byte length-and-type header and its
  // padded body. For 100 bytes of text and 48 of blob: 12 + 8 + 100 + 8 + 48 = 176.
  Put32(out, static_cast<std::uint32_t>(12 + 8 + text.size() + 8 + blob.size()));
  Put32(out, static_cast<std::uint32_t>(text.size()));
  out += "JSON" + text;
  Put32(out, static_cast<std::uint32_t>(blob.size()));
  // The chunk type ends in a zero byte, so the string is built with an explicit length of 4.
  out += std::string("BIN\0", 4) + blob;
  return out;
}

std::string PngBytes(int w, int h, std::uint32_t rgb) {
  // A random number in the name keeps tests running at the same time from sharing one file.
  const std::string path = (std::filesystem::temp_directory_path() / ("korvel_test_" + std::to_string(std::random_device{}()) + ".png")).string();
  gfx::WritePng(gfx::Image(w, h, 0xFF000000u | rgb), path);
  // A failed read gives an empty string rather than an error.
  std::string bytes = os::ReadWholeFile(path).value_or("");
  std::filesystem::remove(path);
  return bytes;
}

}  // namespace test
