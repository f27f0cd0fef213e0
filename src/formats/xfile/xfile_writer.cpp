/*
 * Serialises an XMesh as one unnamed Mesh object, either as text or as binary with 32-bit floats.
 * Both writers follow the same order: positions and triangle faces, then MeshNormals reusing the
 * same faces, then MeshTextureCoords, then MeshMaterialList with one Material per entry. Each
 * optional block appears only when the mesh's flag or material list calls for it. The text form is
 * built with Number and List; the binary form goes through BinaryWriter, which writes counts and
 * values little-endian.
 */
#include "formats/xfile/xfile_writer.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace xfile {

namespace {

// Fixed notation with six decimals, so 0.5f becomes "0.500000".
void Number(std::string& out, float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6f", static_cast<double>(v));
  out += buf;
}

void Numbers(std::string& out, const float* v, int count) {
  for (int i = 0; i < count; ++i) {
    Number(out, v[i]);
    out += ';';
  }
}

// A list of "count" items, each written by item(i), separated by "," and closed by ";".
template <class Item>
void List(std::string& out, size_t count, Item&& item) {
  // For count 2 this writes "2;\n  a,\n  b;\n"; an empty list is just "0;\n".
  out += std::to_string(count) + ";\n";
  for (size_t i = 0; i < count; ++i) {
    out += "  ";
    item(i);
    out += i + 1 < count ? ",\n" : ";\n";
  }
}

}  // namespace

std::string WriteTextXFile(const XMesh& mesh) {
  std::string out = "xof 0303txt 0032\n\nMesh {\n";
  List(out, mesh.Vertices.size(), [&](size_t i) { Numbers(out, mesh.Vertices[i].Position, 3); });
  // Each face is written as a triangle of three consecutive indices; indices after the last whole
  // triplet are not written.
  const size_t faces = mesh.Indices.size() / 3;
  auto face = [&](size_t f) {
    out += "3;" + std::to_string(mesh.Indices[3 * f]) + "," + std::to_string(mesh.Indices[3 * f + 1]) + "," +
           std::to_string(mesh.Indices[3 * f + 2]) + ";";
  };
  List(out, faces, face);
  if (mesh.HasNormals) {
    out += " MeshNormals {\n";
    // Normals are written one per vertex with the position faces reused, so on reading each vertex
    // pairs with its own normal and keeps its place.
    List(out, mesh.Vertices.size(), [&](size_t i) { Numbers(out, mesh.Vertices[i].Normal, 3); });
    List(out, faces, face);
    out += " }\n";
  }
  if (mesh.HasTextureCoords) {
    out += " MeshTextureCoords {\n";
    List(out, mesh.Vertices.size(), [&](size_t i) {
      const float uv[2] = {mesh.Vertices[i].U, mesh.Vertices[i].V};
      Numbers(out, uv, 2);
    });
    out += " }\n";
  }
  if (!mesh.Materials.empty()) {
    out += " MeshMaterialList {\n  " + std::to_string(mesh.Materials.size()) + ";\n";
    // A triangle past the end of FaceMaterials is given material 0.
    List(out, faces, [&](size_t f) { out += std::to_string(f < mesh.FaceMaterials.size() ? mesh.FaceMaterials[f] : 0); });
    for (const XMaterial& m : mesh.Materials) {
      out += "  Material {\n   ";
      Numbers(out, m.Diffuse, 4);
      out += ";\n   ";
      Number(out, m.Power);
      out += ";\n   ";
      Numbers(out, m.Specular, 3);
      out += ";\n   ";
      Numbers(out, m.Emissive, 3);
      out += ";\n";
      // The name goes between quotes byte for byte, with no escaping.
      if (!m.TextureFileName.empty()) out += "   TextureFilename { \"" + m.TextureFileName + "\"; }\n";
      out += "  }\n";
    }
    out += " }\n";
  }
  out += "}\n";
  return out;
}

namespace {

// The binary form's tokens.
constexpr std::uint16_t kName = 1, kString = 2, kIntegerList = 6, kFloatList = 7, kOpenBrace = 10,
                        kCloseBrace = 11, kSemicolon = 20;

class BinaryWriter {
 public:
  // The 16-byte header comes first; every token is appended after it.
  std::string out = "xof 0303bin 0032";
  void Word(std::uint16_t v) { Raw(&v, 2); }
  void Dword(std::uint32_t v) { Raw(&v, 4); }
  // A named object is a name token, the name's length as a dword, the bare name bytes and an open
  // brace; Close adds the matching brace.
  void Open(std::string_view name) {
    Word(kName);
    Dword(static_cast<std::uint32_t>(name.size()));
    out.append(name);
    Word(kOpenBrace);
  }
  void Close() { Word(kCloseBrace); }
  // A list is its token, the element count as a dword, then each value in four bytes; Floats does
  // the same for floats.
  void Integers(const std::vector<std::uint32_t>& values) {
    Word(kIntegerList);
    Dword(static_cast<std::uint32_t>(values.size()));
    for (std::uint32_t v : values) Dword(v);
  }
  void Floats(const std::vector<float>& values) {
    Word(kFloatList);
    Dword(static_cast<std::uint32_t>(values.size()));
    for (float v : values) Raw(&v, 4);
  }
  void String(std::string_view text) {
    Word(kString);
    Dword(static_cast<std::uint32_t>(text.size()));
    out.append(text);
    Word(kSemicolon);
  }

 private:
  // Little-endian, as the format is: the host order on the machines this runs on, made explicit.
  void Raw(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    if constexpr (std::endian::native == std::endian::little) {
      out.append(reinterpret_cast<const char*>(b), n);
    } else {
      // Copies the bytes from last to first, so the low byte still comes first in the output.
      for (size_t i = n; i-- > 0;) out.push_back(static_cast<char>(b[i]));
    }
  }
};

std::vector<std::uint32_t> FaceList(const XMesh& mesh) {
  const size_t faces = mesh.Indices.size() / 3;
  // The face count comes first, then each face as 3 and its three indices: two triangles give 1 +
  // 2 × 4 = 9 integers.
  std::vector<std::uint32_t> list{static_cast<std::uint32_t>(faces)};
  for (size_t f = 0; f < faces; ++f)
    list.insert(list.end(), {3u, mesh.Indices[3 * f], mesh.Indices[3 * f + 1], mesh.Indices[3 * f + 2]});
  return list;
}

}  // namespace

std::string WriteBinaryXFile(const XMesh& mesh) {
  BinaryWriter w;
  const auto vertices = static_cast<std::uint32_t>(mesh.Vertices.size());
  // member picks a float array from a vertex, and count floats of it are gathered from every
  // vertex into one flat list.
  auto vectors = [&](auto member, int count) {
    std::vector<float> values;
    for (const XVertex& v : mesh.Vertices) values.insert(values.end(), member(v), member(v) + count);
    return values;
  };
  w.Open("Mesh");
  w.Integers({vertices});
  w.Floats(vectors([](const XVertex& v) { return v.Position; }, 3));
  w.Integers(FaceList(mesh));
  if (mesh.HasNormals) {
    w.Open("MeshNormals");
    w.Integers({vertices});
    w.Floats(vectors([](const XVertex& v) { return v.Normal; }, 3));
    w.Integers(FaceList(mesh));
    w.Close();
  }
  if (mesh.HasTextureCoords) {
    w.Open("MeshTextureCoords");
    w.Integers({vertices});
    std::vector<float> uv;
    for (const XVertex& v : mesh.Vertices) uv.insert(uv.end(), {v.U, v.V});
    w.Floats(uv);
    w.Close();
  }
  if (!mesh.Materials.empty()) {
    w.Open("MeshMaterialList");
    // Material count, count of face entries, then the entries, all in one integer list.
    std::vector<std::uint32_t> list{static_cast<std::uint32_t>(mesh.Materials.size()),
                                    static_cast<std::uint32_t>(mesh.FaceMaterials.size())};
    list.insert(list.end(), mesh.FaceMaterials.begin(), mesh.FaceMaterials.end());
    w.Integers(list);
    for (const XMaterial& m : mesh.Materials) {
      w.Open("Material");
      // The numeric fields go in one list of 11 floats: diffuse rgba, power, specular rgb,
      // emissive rgb.
      w.Floats({m.Diffuse[0], m.Diffuse[1], m.Diffuse[2], m.Diffuse[3], m.Power, m.Specular[0], m.Specular[1],
                m.Specular[2], m.Emissive[0], m.Emissive[1], m.Emissive[2]});
      if (!m.TextureFileName.empty()) {
        w.Open("TextureFilename");
        w.String(m.TextureFileName);
        w.Close();
      }
      w.Close();
    }
    w.Close();
  }
  w.Close();
  return w.out;
}

}  // namespace xfile
