/*
 * Builds hostile scene folders for the viewer's tests. Each HostileFolder pairs a description and
 * a string with a function that alters a scene root, whose files sit in dir10 and sys, using a
 * second folder outside it. The alterations are links leading out of the root, dangling links,
 * huge sparse files, decompression bombs in PNG and MSZIP-compressed .x form, and oversized text
 * tables. WriteOwnFiles fills the outside folder with the files that several links point at, so it
 * has to run before those cases' functions.
 */
#include "support/hostile_folders.h"

#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "mesh/mesh_fixture.h"
#include "formats/xfile/xfile_writer.h"
#include "support/sanitizer.h"
#include "xfile/xfile_fixtures.h"

namespace fs = std::filesystem;

namespace test {
namespace {

// Replaces any earlier contents; write errors are not reported.
void Put(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A file that claims size bytes and takes next to nothing on disk.
void Sparse(const fs::path& path, std::uintmax_t size) {
  // resize_file pads with zeros; on file systems with sparse files those blocks are never
  // allocated, so hundreds of megabytes cost almost nothing on disk.
  Put(path, "");
  fs::resize_file(path, size);
}

// The scene file replaced by a link to a file of the same name outside, which holds a copy of it (so
// the scene still loads, and a write through the link would show).
void LinkOut(const std::string& root, const std::string& outside, const std::string& file) {
  const fs::path inside = fs::path(root) / "dir10" / file;
  // Only the file name is kept, so the copy lands directly in outside.
  const fs::path target = fs::path(outside) / fs::path(file).filename();
  // The copy is made before the original is removed, since Slurp reads it through the inside path.
  Put(target, Slurp(inside));
  fs::remove(inside);
  // The link takes the removed file's place, so the scene still names the same path.
  fs::create_symlink(target, inside);
}

// Appends one PNG chunk: the big-endian data length, then the four-byte type and the data, then
// the CRC-32 of the type and data.
void Chunk(std::string& png, const char* type, const std::string& data) {
  const auto be32 = [&](std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<char>((v >> shift) & 0xFF));
  };
  be32(static_cast<std::uint32_t>(data.size()));
  const std::string body = std::string(type, 4) + data;
  png += body;
  be32(static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

// A grey PNG of side x side pixels, all black: a few kilobytes that decode to side * side * 4 bytes.
std::string PngBomb(std::uint32_t side) {
  // All the bytes are zero; side 4096 gives 4096 x 4097 bytes, about 16.8 million, which level-9
  // deflate shrinks to a small fraction.
  std::string raw(static_cast<std::size_t>(side) * (side + 1), '\0');  // filter byte 0 and the row, each row
  uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(packed_size, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &packed_size, reinterpret_cast<const Bytef*>(raw.data()),
            static_cast<uLong>(raw.size()), 9);
  // compress2 has set packed_size to the compressed length.
  packed.resize(packed_size);
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  // Width and height are both side, as four big-endian bytes each, made by doubling the width's
  // bytes.
  for (int shift = 24; shift >= 0; shift -= 8) header.push_back(static_cast<char>((side >> shift) & 0xFF));
  header += header;
  header += std::string("\x08\x00\x00\x00\x00", 5);  // 8 bits, grey, deflate, no filter variants, not interlaced
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", packed);
  Chunk(png, "IEND", "");
  return png;
}

// A model of faces triangles over three vertices, as a text .x compressed with MSZIP: a few hundred
// kilobytes that hold as many face corners as the reader allows.
std::string CompressedFaceBomb(std::uint32_t faces) {
  // Three vertices, then the face count, then one face over vertices 0, 1 and 2 per triangle.
  // Faces are separated by commas, and the last one ends with a double semicolon; for faces = 2
  // the list is "3;0,1,2;,3;0,1,2;;".
  std::string body = "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; " + std::to_string(faces) + ";";
  // Reserves nine characters per face plus the closing text up front, so a string of many
  // megabytes is not regrown.
  body.reserve(body.size() + std::size_t{faces} * 9 + 4);
  for (std::uint32_t f = 0; f < faces; ++f) body += f + 1 < faces ? "3;0,1,2;," : "3;0,1,2;;";
  body += " }";
  // The text is handed to xtest::MsZip with 32768 as its last argument.
  return xtest::MsZip("tzip0032", body, 32768);
}

// The model file of dir10 with a hundred materials, each naming its own 4096 x 4096 PNG (distinct
// files of a few kilobytes, 64 MB each once decoded).
void PngBombModel(const std::string& root, const std::string& file) {
  // All hundred files hold the same bytes; only their names differ, so each one is a separate file
  // to open and decode.
  const std::string bomb = PngBomb(4096);
  xfile::XMesh mesh = FanMesh(60, 100);
  mesh.Materials.resize(100);
  for (std::size_t i = 0; i < mesh.Materials.size(); ++i) {
    const std::string name = "bomb" + std::to_string(i) + ".png";
    Put(fs::path(root) / "dir10" / name, bomb);
    mesh.Materials[i].TextureFileName = "dir10\\" + name;
    // Face i uses material i, one face per material for the first hundred faces.
    mesh.FaceMaterials[i] = static_cast<std::uint32_t>(i);
  }
  Put(fs::path(root) / "dir10" / file, xfile::WriteBinaryXFile(mesh));
}

}  // namespace

// Fills the outside folder with files that several cases link to, so a read or write through a
// link would reach them.
void WriteOwnFiles(const std::string& outside) {
  fs::create_directories(outside);
  Put(fs::path(outside) / ".bashrc", "alias ll='ls -l'\n");
  Put(fs::path(outside) / "notes.txt", "mine\n");
}

std::vector<HostileFolder> HostileFolders() {
  // Text shared as the expected string by several cases below.
  const char kCannotCreate[] = "を作成できません";
  const char kCannotOpen[] = "は開けません";
  return {
      {"key-shape files linked to files outside",
       [](const std::string& root, const std::string& outside) {
         // Two key-shape files become links to WriteOwnFiles' files outside the root.
         fs::remove(fs::path(root) / "dir10/0.vdt");
         fs::create_symlink(fs::path(outside) / ".bashrc", fs::path(root) / "dir10/0.vdt");
         fs::remove(fs::path(root) / "dir10/1.idt");
         fs::create_symlink(fs::path(outside) / "notes.txt", fs::path(root) / "dir10/1.idt");
       },
       kCannotCreate},
      {"dangling key-shape link that would create a file outside",
       [](const std::string& root, const std::string& outside) {
         fs::remove(fs::path(root) / "dir10/2.vdt");
         // planted.sh does not exist, so anything created through this link would appear in
         // outside.
         fs::create_symlink(fs::path(outside) / "planted.sh", fs::path(root) / "dir10/2.vdt");
       },
       kCannotCreate},
      {"the editor's files linked to files outside",
       [](const std::string& root, const std::string& outside) {
         // Each of the three files is copied outside and replaced by a link to its copy.
         for (const char* file : {"env.ini", "motion.txt", "marray.txt"}) LinkOut(root, outside, file);
       },
       "motion.txt は開けません"},
      {"motion tables linked outside, env.ini missing",
       [](const std::string& root, const std::string& outside) {
         fs::remove(fs::path(root) / "dir10/env.ini");
         LinkOut(root, outside, "marray.txt");
       },
       "marray.txt は開けません"},
      {"the scene folder a link to a folder outside",
       [](const std::string& root, const std::string& outside) {
         // The whole dir10 folder moves outside and a link to it takes its place, so every scene
         // file is reached through a link.
         fs::rename(fs::path(root) / "dir10", fs::path(outside) / "dir10");
         fs::create_symlink(fs::path(outside) / "dir10", fs::path(root) / "dir10");
       },
       "motion.txt は開けません"},
      {"fifty sparse key-shape pairs of 255 MB",
       [](const std::string& root, const std::string&) {
         // A hundred files, each claiming 255 MiB.
         for (int i = 0; i < 50; ++i)
           for (const char* ext : {".idt", ".vdt"})
             Sparse(fs::path(root) / "dir10" / (std::to_string(i) + ext), 255u * 1024 * 1024);
       },
       ""},
      {"one 4096 x 4096 PNG named by forty materials",
       [](const std::string& root, const std::string&) {
         // One bomb file on disk is named by forty materials; the faces take the materials in
         // turn, with face f using material f % 40.
         Put(fs::path(root) / "dir10/bomb.png", PngBomb(4096));
         xfile::XMesh mesh = FanMesh(60, 80);
         mesh.Materials.resize(40);
         for (xfile::XMaterial& m : mesh.Materials) m.TextureFileName = "dir10\\bomb.png";
         for (std::size_t f = 0; f < mesh.FaceMaterials.size(); ++f) mesh.FaceMaterials[f] = static_cast<std::uint32_t>(f % 40);
         Put(fs::path(root) / "dir10/bg.x", xfile::WriteBinaryXFile(mesh));
       },
       ""},
      {"a hundred 4096 x 4096 PNGs named by one model's materials",
       [](const std::string& root, const std::string&) { PngBombModel(root, "model.x"); },
       "Memory budget of 512 MB reached; left out:"},
      {"a key-shape model naming a hundred 4096 x 4096 PNGs",
       [](const std::string& root, const std::string&) { PngBombModel(root, "0.x"); },
       ""},
      {test::kUnderAddressSanitizer ? "0.7 million faces and fifty key-shape pairs that fit them, the model compressed"
                                    : "5.59 million faces and fifty sparse key-shape pairs that fit them, the model compressed",
       [](const std::string& root, const std::string&) {
         // As many triangles as the reader takes (a face more is refused by its index limit); under the
         // address sanitizer an eighth, which only shows that time and memory stay bounded.
         constexpr auto kFaces = static_cast<std::uint32_t>(xfile::kMaxIndices / 3 / (kUnderAddressSanitizer ? 8 : 1));
         // The model stays small on disk through MSZIP but expands to kFaces triangles; without
         // the sanitizer kFaces is xfile::kMaxIndices / 3.
         Put(fs::path(root) / "dir10/model.x", CompressedFaceBomb(kFaces));
         for (int i = 0; i < 50; ++i) {
           // Each .idt claims kFaces * 3 * 2 bytes, two for each face corner, next to a .vdt of 12
           // bytes.
           Sparse(fs::path(root) / "dir10" / (std::to_string(i) + ".idt"), std::uintmax_t{kFaces} * 3 * 2);
           Sparse(fs::path(root) / "dir10" / (std::to_string(i) + ".vdt"), 12);
         }
       },
       kUnderAddressSanitizer ? "" : "Memory budget of 512 MB reached; left out:"},
      {"motion.txt of a million newlines",
       [](const std::string& root, const std::string&) { Put(fs::path(root) / "dir10/motion.txt", std::string(1000000, '\n')); },
       ""},
      {"motion.txt over the size limit",
       [](const std::string& root, const std::string&) { Sparse(fs::path(root) / "dir10/motion.txt", 200u * 1024 * 1024); },
       kCannotOpen},
      {"marray.txt with a 900 KB line",
       [](const std::string& root, const std::string&) {
         // The 900 KiB of digits end in an x, so the line is not an integer; the 50 MiB case below
         // differs only in size.
         Put(fs::path(root) / "dir10/marray.txt", std::string(900 * 1024, '7') + "x\r\n");
       },
       "7777…' は整数ではありません"},
      {"marray.txt with a 50 MB line",
       [](const std::string& root, const std::string&) {
         Put(fs::path(root) / "dir10/marray.txt", std::string(50u * 1024 * 1024, '7') + "x\r\n");
       },
       kCannotOpen},
      {"a scene table linked to a private file outside",
       [](const std::string& root, const std::string& outside) {
         // Links the table to the .bashrc that WriteOwnFiles put outside.
         fs::remove(fs::path(root) / "dir10/marray.txt");
         fs::create_symlink(fs::path(outside) / ".bashrc", fs::path(root) / "dir10/marray.txt");
       },
       "marray.txt は開けません"},
      {"a texture and a key shape reached through a linked folder outside",
       [](const std::string& root, const std::string& outside) {
         // sys is copied into outside/art, removed, and replaced by a link to the copy, so its
         // textures are read through a linked folder.
         fs::create_directories(fs::path(outside) / "art");
         for (const auto& entry : fs::directory_iterator(fs::path(root) / "sys"))
           fs::copy(entry.path(), fs::path(outside) / "art" / entry.path().filename());
         fs::remove_all(fs::path(root) / "sys");
         fs::create_symlink(fs::path(outside) / "art", fs::path(root) / "sys");
         fs::rename(fs::path(root) / "dir10/0.idt", fs::path(outside) / "0.idt");
         // A relative link, resolved from dir10: two levels up, then home/0.idt. It reaches the
         // moved file only when outside is the folder named home beside the root.
         fs::create_symlink("../../home/0.idt", fs::path(root) / "dir10/0.idt");
       },
       "0.idt"},
      {"env.ini of 250 MB",
       [](const std::string& root, const std::string&) { Sparse(fs::path(root) / "dir10/env.ini", 250u * 1024 * 1024); },
       "env.ini は開けません"},
      {"env.ini of 1 MB of keys",
       [](const std::string& root, const std::string&) {
         // Builds about 1 MB of identical "Other=1" lines, about 111,000 of them at 9 bytes each,
         // with Dist as the last key.
         std::string ini = "[ENV]\r\n";
         while (ini.size() < 1000 * 1000) ini += "Other=1\r\n";
         Put(fs::path(root) / "dir10/env.ini", ini + "Dist=5\r\n");
       },
       ""},
  };
}

}  // namespace test
