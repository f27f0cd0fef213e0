// What korvel import says about a model: a line for each thing it cannot carry, a refusal naming the
// extension a model needs, never a raw control byte; and the start folder it completes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "formats/xfile/xfile.h"
#include "support/gltf_files.h"
#include "support/run_korvel.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// One textured-less triangle facing +z in mesh 0, node 0.
test::GltfFile Triangle() {
  test::GltfPrimitive p;
  p.Positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  p.Material = 0;
  test::GltfFile f;
  f.Meshes = {{p}};
  f.Nodes = {{0, {0, 0, 0}, {1, 1, 1}, {}}};
  f.Roots = {0};
  f.Materials = {{{1, 1, 1, 1}, -1}};
  return f;
}

// The triangle as a .gltf, changed in its JSON.
std::string Edited(const std::function<void(json&)>& change) {
  json doc = json::parse(test::GltfText(Triangle()));
  change(doc);
  return doc.dump();
}

bool HasControlBytes(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return c != '\n' && (static_cast<unsigned char>(c) < 0x20 || c == 0x7F); });
}

struct NoteCase {
  const char* Name;
  std::function<void(json&)> Change;
  const char* Note;
};

// Each thing the viewer cannot show gets one line, and the scene is still made.
TEST(ImportNotes, NamesWhatCannotBeCarriedInOneLineEach) {
  const NoteCase cases[] = {
      {"skin",
       [](json& d) {
         d["nodes"].push_back({{"translation", {0, 0, 0}}});
         d["scenes"][0]["nodes"].push_back(1);
         d["skins"] = json::array({{{"joints", {1}}}});
         d["nodes"][0]["skin"] = 0;
       },
       "mesh 0 is skinned: it is taken in its rest pose"},
      {"vertex colours",
       [](json& d) { d["meshes"][0]["primitives"][0]["attributes"]["COLOR_0"] = d["meshes"][0]["primitives"][0]["attributes"]["POSITION"]; },
       "mesh 0 primitive 0 has vertex colours, which are not carried"},
      {"extension used, not required",
       [](json& d) { d["extensionsUsed"] = {"KHR_materials_clearcoat"}; },
       "the glTF extension KHR_materials_clearcoat is used but not needed"},
      {"control bytes in a name",
       [](json& d) { d["extensionsUsed"] = {"EXT_\x1b[2Jevil\x07"}; },
       "the glTF extension EXT_\\x1b[2Jevil\\x07 is used"},
  };
  for (const NoteCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const test::TempDir dir, root;
    dir.Write("m.gltf", Edited(c.Change));
    const auto r = test::RunKorvel({"import", dir / "m.gltf", "--root", root.Path(), "--scene", "10"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find(std::string("note: ") + c.Note), std::string::npos) << r.out;
    EXPECT_FALSE(HasControlBytes(r.out)) << r.out;
    EXPECT_EQ(test::RunKorvel({"check", "--root", root.Path(), "10"}).code, 0);
  }
}

// The viewer draws front faces only: a double-sided material's triangle gets a back face on vertices
// of its own, normals turned, and the key shapes move them with the front.
TEST(ImportNotes, DoubleSidedFacesGetBackFaces) {
  const test::TempDir dir, root;
  dir.Write("m.gltf", Edited([](json& d) { d["materials"][0]["doubleSided"] = true; }));
  const auto r = test::RunKorvel({"import", dir / "m.gltf", "--root", root.Path(), "--scene", "10"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("note: material 0 is double-sided: its faces were given back faces"), std::string::npos) << r.out;
  const auto read = xfile::LoadXFile(root / "dir10/model.x");
  ASSERT_TRUE(std::holds_alternative<xfile::XMesh>(read));
  const xfile::XMesh& mesh = std::get<xfile::XMesh>(read);
  ASSERT_EQ(mesh.Vertices.size(), 6u);
  EXPECT_EQ(mesh.Indices, (std::vector<std::uint32_t>{0, 2, 1, 3, 4, 5}));
  for (int v = 0; v < 3; ++v) {
    EXPECT_FLOAT_EQ(mesh.Vertices[static_cast<size_t>(v) + 3].Position[1], mesh.Vertices[static_cast<size_t>(v)].Position[1]);
    EXPECT_FLOAT_EQ(mesh.Vertices[static_cast<size_t>(v) + 3].Normal[2], -mesh.Vertices[static_cast<size_t>(v)].Normal[2]);
  }
  const auto lean = xfile::LoadXFile(root / "dir10/3.x");
  ASSERT_TRUE(std::holds_alternative<xfile::XMesh>(lean));
  const auto& leaned = std::get<xfile::XMesh>(lean).Vertices;
  EXPECT_FLOAT_EQ(leaned[5].Position[0], leaned[2].Position[0]);
  EXPECT_EQ(test::RunKorvel({"check", "--root", root.Path(), "10"}).code, 0);
}

// A model that needs an extension (Draco compression here, whose accessors have no buffer views) is
// refused by the extension's name and the file's, in both forms, and nothing is written.
TEST(ImportNotes, RefusesARequiredExtensionByName) {
  const auto draco = [](json& d) {
    d["extensionsUsed"] = {"KHR_draco_mesh_compression"};
    d["extensionsRequired"] = {"KHR_draco_mesh_compression"};
    d["meshes"][0]["primitives"][0]["extensions"] = {{"KHR_draco_mesh_compression", {{"bufferView", 0}, {"attributes", {{"POSITION", 0}}}}}};
    d["accessors"][0].erase("bufferView");
    d["meshes"][0]["primitives"][0]["indices"] = 0;
  };
  const std::string text = Edited(draco);
  // The same document as the JSON chunk of a .glb with an empty binary chunk.
  std::string padded = text;
  while (padded.size() % 4) padded += ' ';
  const auto le32 = [](std::size_t v) {
    std::string out;
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
  };
  const std::string binary = "glTF" + le32(2) + le32(12 + 8 + padded.size()) + le32(padded.size()) + "JSON" + padded;
  for (const auto& [name, bytes] : {std::pair<std::string, std::string>{"draco.gltf", text}, {"draco.glb", binary}}) {
    SCOPED_TRACE(name);
    const test::TempDir dir, root;
    dir.Write(name, bytes);
    const auto r = test::RunKorvel({"import", dir / name, "--root", root.Path(), "--scene", "10"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find(name + ": needs the glTF extension KHR_draco_mesh_compression"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::is_empty(root.Path()));
  }
}

// A root without sys gets the shared art and develop.txt, as korvel demo writes them; a root that
// has its own keeps them untouched.
TEST(ImportNotes, CompletesAStartFolderWithoutSharedArt) {
  const test::TempDir dir, fresh, kept;
  dir.Write("m.gltf", test::GltfText(Triangle()));
  auto r = test::RunKorvel({"import", dir / "m.gltf", "--root", fresh.Path(), "--scene", "10"});
  ASSERT_EQ(r.code, 0) << r.err;
  for (const char* file : {"sys/ctrl.x", "sys/centerp.x", "sys/mozaik.dds", "sys/5h.dds", "sys/multi1.dds", "develop.txt"})
    EXPECT_TRUE(fs::exists(fs::path(fresh.Path()) / file)) << file;
  EXPECT_NE(r.out.find("note: wrote the shared art (sys) and develop.txt"), std::string::npos) << r.out;
  const auto check = test::RunKorvel({"check", "--root", fresh.Path(), "10"});
  EXPECT_EQ(check.code, 0) << check.out;

  kept.Write("sys/ctrl.x", "ours");
  r = test::RunKorvel({"import", dir / "m.gltf", "--root", kept.Path(), "--scene", "10"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(kept.Read("sys/ctrl.x"), "ours");
  EXPECT_FALSE(fs::exists(kept / "develop.txt"));
  EXPECT_FALSE(fs::exists(kept / "sys/mozaik.dds"));
}

}  // namespace
