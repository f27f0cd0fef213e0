// .x files as other exporters write them: meshes with and without normals in one file, texture
// coordinates only in a vertex declaration, faces of fewer than three corners.
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "xfile/xfile_fixtures.h"

namespace {

using xfile::XMesh;
using xtest::ParseOk;
using xtest::Text;

std::string Dword(float f) { return std::to_string(std::bit_cast<std::uint32_t>(f)); }

TEST(XFileExporters, MeshWithoutNormalsGetsComputedOnesAndTheOthersKeepTheirs) {
  // Mesh 1 brings deliberately odd normals; mesh 2, a triangle in the z = 2 plane, none. The frame
  // turns mesh 2 a quarter turn about y, so its computed normal is a world one.
  const XMesh mesh = ParseOk(Text(
      "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;\n"
      "  MeshNormals { 2; 0;0;2;, 0.6;0.8;0;; 1; 3;0,1,0;; } }\n"
      "Frame { FrameTransformMatrix { 0,0,-1,0, 0,1,0,0, 1,0,0,0, 0,0,0,1;; }\n"
      "  Mesh { 4; 0;0;2;, 0;2;2;, 2;0;2;, 9;9;9;; 2; 3;0,1,2;, 2;3,3;; } }\n"));
  ASSERT_EQ(mesh.Vertices.size(), 7u);
  EXPECT_TRUE(mesh.HasNormals);
  const float authored[3][3] = {{0, 0, 2}, {0.6f, 0.8f, 0}, {0, 0, 2}};
  for (int v = 0; v < 3; ++v)
    for (int j = 0; j < 3; ++j) EXPECT_FLOAT_EQ(mesh.Vertices[v].Normal[j], authored[v][j]) << v << "," << j;
  // (0,2,0) x (2,0,0) = (0,0,-4) in the mesh's space: -z, turned to -x by the frame.
  for (int v = 3; v < 6; ++v) {
    EXPECT_NEAR(mesh.Vertices[v].Normal[0], -1.0f, 1e-6f) << v;
    EXPECT_NEAR(mesh.Vertices[v].Normal[1], 0.0f, 1e-6f) << v;
    EXPECT_NEAR(mesh.Vertices[v].Normal[2], 0.0f, 1e-6f) << v;
  }
  // The vertex no face uses keeps no normal.
  EXPECT_EQ(mesh.Vertices[6].Normal[0], 0.0f);
  EXPECT_EQ(mesh.Vertices[6].Normal[1], 0.0f);
  EXPECT_EQ(mesh.Vertices[6].Normal[2], 0.0f);
}

TEST(XFileExporters, TextureCoordinatesOnlyInDeclDataAreUsed) {
  // Elements: a FLOAT3 normal (type 2, usage 3), then a FLOAT2 texture coordinate set 0 (type 1,
  // usage 5): five DWORDs a vertex.
  std::string data;
  const float uv[3][2] = {{0.25f, 0.5f}, {1.0f, -2.0f}, {0.0f, 0.75f}};
  for (int v = 0; v < 3; ++v) {
    data += "0,0,1,";
    data += Dword(uv[v][0]) + "," + Dword(uv[v][1]) + (v == 2 ? ";" : ",");
  }
  const std::string decl = "DeclData { 2; 2;0;3;0;, 1;0;5;0;; 15; " + data + " }";
  const std::string triangle = "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;\n";
  const XMesh mesh = ParseOk(Text(triangle + decl + " }\n"));
  EXPECT_TRUE(mesh.HasTextureCoords);
  for (int v = 0; v < 3; ++v) {
    EXPECT_EQ(mesh.Vertices[v].U, uv[v][0]) << v;
    EXPECT_EQ(mesh.Vertices[v].V, uv[v][1]) << v;
  }
  // MeshTextureCoords, where a file has both, win whatever the order.
  const std::string coords = "MeshTextureCoords { 3; 9;8;, 7;6;, 5;4;; }";
  for (const std::string& body : {triangle + decl + coords + " }", triangle + coords + decl + " }"}) {
    const XMesh both = ParseOk(Text(body));
    EXPECT_EQ(both.Vertices[1].U, 7.0f) << body;
    EXPECT_EQ(both.Vertices[1].V, 6.0f) << body;
  }
  // A declaration whose data does not cover its vertices gives nothing; one of an unknown element
  // type, no layout at all.
  const XMesh uneven = ParseOk(Text(triangle + "DeclData { 1; 1;0;5;0;; 4; 1065353216,0,0,0; } }"));
  EXPECT_FALSE(uneven.HasTextureCoords);
  EXPECT_EQ(uneven.Vertices[0].U, 0.0f);
  const XMesh unknown = ParseOk(Text(triangle + "DeclData { 2; 1;0;5;0;, 17;0;3;0;; 6; 1065353216,0,0,0,0,0; } }"));
  EXPECT_FALSE(unknown.HasTextureCoords);
  EXPECT_EQ(unknown.Vertices[0].U, 0.0f);
  for (const char* empty : {"DeclData { 0;; 3; 1,2,3; }", "DeclData { 1; 17;0;5;0;; 2; 1,2; }"})
    EXPECT_FALSE(ParseOk(Text(triangle + empty + " }")).HasTextureCoords) << empty;
}

TEST(XFileExporters, FacesOfFewerThanThreeCornersAreSkipped) {
  const XMesh mesh = ParseOk(Text(
      "Mesh { 4; 0;0;0;, 1;0;0;, 0;1;0;, 1;1;0;; 4; 2;0,1;, 3;0,1,2;, 0;;, 1;3;;\n"
      "  MeshNormals { 1; 0;0;1;; 4; 2;0,0;, 3;0,0,0;, 0;;, 1;0;; }\n"
      "  MeshMaterialList { 2; 4; 0, 1, 0, 0;; Material { 1;0;0;1;; 0; 0;0;0;; 0;0;0;; }\n"
      "    Material { 0;1;0;1;; 0; 0;0;0;; 0;0;0;; } } }\n"));
  EXPECT_EQ(mesh.Indices, (std::vector<std::uint32_t>{0, 1, 2}));
  EXPECT_EQ(mesh.FaceMaterials, (std::vector<std::uint32_t>{1}));  // the triangle's own material
  EXPECT_TRUE(mesh.HasNormals);
}

}  // namespace
