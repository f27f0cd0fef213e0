/*
 * Checks opening a model file in place of a scene folder: the session converts it into a folder of
 * its own under the cache home's korvel-view/models, reused for identical contents, switches the
 * current directory there and loads scene 10. One test shows a second name with the same contents
 * reusing the folder without rewriting it, one that an X model's textures are copied beside it
 * while a texture linking out of the model's folder is dropped, and one that a broken or non-model
 * file leaves the viewer and current directory as they were. IsModelFileName accepts .glb, .gltf
 * and .x in any case.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/Unit1.h"
#include "app/model_folder.h"
#include "formats/xfile/xfile_writer.h"
#include "mesh/mesh_fixture.h"
#include "session/headless.h"
#include "platform/os/file.h"
#include "platform/os/path.h"
#include "support/env_scope.h"
#include "support/gltf_files.h"
#include "support/scene_files.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A triangle that its one morph target pushes along +z.
std::string SmallModel() {
  test::GltfPrimitive p;
  p.Positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  p.Targets = {{{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}};
  test::GltfFile file;
  file.Meshes = {{p}};
  // One node holding mesh 0 is the only root; GltfBinary packs the file as binary glTF.
  file.Nodes = {test::GltfNode{}};
  file.Nodes[0].Mesh = 0;
  file.Roots = {0};
  return test::GltfBinary(file);
}

// The user's cache folder is a fresh one for each test.
class ModelFolderTest : public ::testing::Test {
 protected:
  ModelFolderTest() { test::WriteScene(start, 10); }

  // Separate temp folders for the cache home, the start folder that gets scene 10, and the user's
  // model files.
  test::TempDir cache, start, models;
  // Points XDG_CACHE_HOME at this test's cache folder for the fixture's lifetime.
  test::EnvScope cache_home{"XDG_CACHE_HOME", cache.Path()};
  test::CurrentDirScope cwd{start.Path()};
};

TEST_F(ModelFolderTest, AModelOpensAsAStartFolderOfItsOwnKeyedByItsContents) {
  models.Write("creature.GLB", SmallModel());
  models.Write("again.glb", SmallModel());
  session::HeadlessSession session;
  session.Start();
  const auto opened = session.OpenFolder(models / "creature.GLB");
  ASSERT_TRUE(opened.Opened) << opened.Reason;
  // Compared canonically, since the temp paths may pass through links.
  const fs::path folder = fs::canonical(os::GetCurrentDir());
  EXPECT_EQ(folder.parent_path(), fs::canonical(cache / "korvel-view/models"));
  EXPECT_TRUE(fs::exists(folder / "dir10/model.x"));
  EXPECT_TRUE(fs::exists(folder / "sys"));
  EXPECT_EQ(session.Form().Caption, "Korvel Viewer - creature.GLB");
  EXPECT_EQ(session.Form().StatusBar1.Panels[3].Text, "Scene:10");
  EXPECT_TRUE(session.GetViewer().State.ModelMesh->Loaded);
  EXPECT_TRUE(session.Errors().empty());

  // The same contents under another name: the same folder, not made again.
  const auto written = fs::last_write_time(folder / "dir10/model.x");
  ASSERT_TRUE(session.OpenFolder(models / "again.glb").Opened);
  EXPECT_EQ(fs::canonical(os::GetCurrentDir()), folder);
  // An unchanged write time shows the converted model was not written again.
  EXPECT_EQ(fs::last_write_time(folder / "dir10/model.x"), written);
}

// The viewer's reads stay in its start folder, yet the model the user opens lies elsewhere and its
// textures are read beside it; a texture that is a link out of the model's folder is left out.
TEST_F(ModelFolderTest, AnXModelOutsideTheStartFolderBringsTheTexturesBesideIt) {
  xfile::XMesh mesh = test::FanMesh(6, 4);
  mesh.Materials[0].TextureFileName = "skin.png";
  mesh.Materials.push_back(xfile::XMaterial{});
  mesh.Materials[1].TextureFileName = "link.png";
  // Face 3 uses the second material, whose texture is the link.
  mesh.FaceMaterials[3] = 1;
  models.Write("art/model.x", xfile::WriteTextXFile(mesh));
  models.Write("art/skin.png", "skin bytes");
  start.Write("secret.png", "not the model's");
  // link.png points into the start folder, outside the model's folder.
  fs::create_symlink(start / "secret.png", models / "art/link.png");
  session::HeadlessSession session;
  session.Start();
  const auto opened = session.OpenFolder(models / "art/model.x");
  ASSERT_TRUE(opened.Opened) << opened.Reason;
  const fs::path folder = os::GetCurrentDir();
  EXPECT_EQ(os::ReadWholeFile((folder / "dir10/tex0.png").string()).value_or("missing"), "skin bytes");
  const auto read = xfile::LoadXFile((folder / "dir10/model.x").string());
  ASSERT_TRUE(std::holds_alternative<xfile::XMesh>(read));
  const auto& materials = std::get<xfile::XMesh>(read).Materials;
  ASSERT_EQ(materials.size(), 2u);
  // The copied texture is renamed tex0.png and referenced by a backslash path relative to the
  // start folder; the linked texture's name is emptied.
  EXPECT_EQ(materials[0].TextureFileName, "dir10\\tex0.png");
  EXPECT_EQ(materials[1].TextureFileName, "");
}

TEST_F(ModelFolderTest, AFileThatIsNoModelLeavesTheViewerAsItWas) {
  models.Write("broken.glb", "glTF but not really");
  models.Write("notes.txt", "hello");
  session::HeadlessSession session;
  session.Start();
  // The viewer's address is kept to show that a failed open does not replace it.
  const Viewer* before = &session.GetViewer();
  const auto broken = session.OpenFolder(models / "broken.glb");
  EXPECT_FALSE(broken.Opened);
  // rfind at position 0 checks that the reason begins with the file's path.
  EXPECT_EQ(broken.Reason.rfind(models / "broken.glb", 0), 0u) << broken.Reason;
  const auto text = session.OpenFolder(models / "notes.txt");
  EXPECT_FALSE(text.Opened);
  EXPECT_NE(text.Reason.find("neither a folder nor a model"), std::string::npos) << text.Reason;
  EXPECT_EQ(&session.GetViewer(), before);
  EXPECT_EQ(fs::canonical(os::GetCurrentDir()), fs::canonical(start.Path()));
}

TEST(ModelFileNames, GlbGltfAndXInAnyCase) {
  for (const char* name : {"a.glb", "B.GLTF", "c.x", "d.X"}) EXPECT_TRUE(IsModelFileName(name)) << name;
  // A near-miss extension, bare names without a dot and other extensions are all rejected.
  for (const char* name : {"a.gl", "glb", "x", "e.xml", "f.obj"}) EXPECT_FALSE(IsModelFileName(name)) << name;
}

}  // namespace
