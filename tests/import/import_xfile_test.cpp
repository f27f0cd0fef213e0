// korvel import of a .x model: its textures found beside it as the viewer finds names, copied into
// the scene folder and named from the start folder; names that lead elsewhere or find nothing are
// noted, not followed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "formats/xfile/xfile.h"
#include "formats/xfile/xfile_writer.h"
#include "support/gltf_files.h"
#include "support/run_korvel.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A box of four-cornered faces, one material per pair of faces, each naming a texture.
xfile::XMesh TexturedBox(const std::vector<std::string>& textures) {
  xfile::XMesh mesh;
  const float corners[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  for (const auto& c : corners) mesh.Vertices.push_back({{c[0], c[1], c[2]}, {0, 0, 0}, c[0], c[1]});
  mesh.Indices = {0, 2, 3, 0, 1, 2, 4, 6, 5, 4, 7, 6, 0, 7, 4, 0, 3, 7, 1, 6, 2, 1, 5, 6, 0, 5, 1, 0, 4, 5, 3, 6, 7, 3, 2, 6};
  for (std::size_t f = 0; f < 12; ++f) mesh.FaceMaterials.push_back(static_cast<std::uint32_t>((f / 2) % textures.size()));
  for (const std::string& t : textures) {
    xfile::XMaterial m;
    m.TextureFileName = t;
    mesh.Materials.push_back(m);
  }
  mesh.HasTextureCoords = true;
  return mesh;
}

TEST(ImportXFile, FindsTexturesBesideTheModelAndCopiesThem) {
  const test::TempDir dir, root;
  const std::string skin = test::PngBytes(4, 4, 0xC08040), face = test::PngBytes(2, 2, 0x4080C0);
  dir.Write("art/skin.png", skin);
  dir.Write("art/maps/\xE9\xA1\x94.png", face);  // 顔.png as Linux copies name it, in UTF-8
  dir.Write("secret.png", skin);
  // As written on Windows: another letter case, "\" between folders, the Shift-JIS name.
  const std::vector<std::string> names = {"Skin.PNG", "MAPS\\\x8A\xE7.png", "..\\secret.png", "missing.png", "SKIN.png"};
  dir.Write("art/box.x", xfile::WriteTextXFile(TexturedBox(names)));

  const auto r = test::RunKorvel({"import", dir / "art/box.x", "--root", root.Path(), "--scene", "10"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("2 textures"), std::string::npos) << r.out;  // the skin once, however named
  EXPECT_NE(r.out.find("note: texture ..\\secret.png was not found beside the model"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("note: texture missing.png was not found beside the model"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("key shapes 0 to 3"), std::string::npos) << r.out;

  const auto read = xfile::LoadXFile(root / "dir10/model.x");
  ASSERT_TRUE(std::holds_alternative<xfile::XMesh>(read));
  const auto& materials = std::get<xfile::XMesh>(read).Materials;
  ASSERT_EQ(materials.size(), 5u);
  EXPECT_EQ(materials[0].TextureFileName, "dir10\\tex0.png");
  EXPECT_EQ(materials[1].TextureFileName, "dir10\\tex1.png");
  EXPECT_EQ(materials[2].TextureFileName, "");
  EXPECT_EQ(materials[3].TextureFileName, "");
  EXPECT_EQ(materials[4].TextureFileName, "dir10\\tex0.png");
  EXPECT_EQ(root.Read("dir10/tex0.png"), skin);
  EXPECT_EQ(root.Read("dir10/tex1.png"), face);
  EXPECT_FALSE(fs::exists(root / "dir10/tex2.png"));

  const auto check = test::RunKorvel({"check", "--root", root.Path(), "10"});
  EXPECT_EQ(check.code, 0) << check.out << check.err;
}

TEST(ImportXFile, RefusesADamagedModelNamingIt) {
  const test::TempDir dir, root;
  dir.Write("empty.x", "xof 0303txt 0032\n");
  const auto r = test::RunKorvel({"import", dir / "empty.x", "--root", root.Path(), "--scene", "10"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("empty.x"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("no Mesh"), std::string::npos) << r.err;
  EXPECT_TRUE(fs::is_empty(root.Path()));
}

}  // namespace
