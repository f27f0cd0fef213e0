/*
 * Builds named damages to a copy of the small demo tree. Each SceneDamage pairs a description with
 * a function that changes files under the root it is given, and for some damages the error text a
 * start-up must then show. FileDamages applies one kind of size damage (removed, emptied, halved
 * or one byte short) to every file outside dir20. ContentDamages rewrites contents instead:
 * key-shape binaries, motion and selection tables, env.ini, models, textures, the sys folder and
 * whole scene folders. The helpers read a file whole, change it in memory and write it back
 * truncated, so an edit expects its file to be there.
 */
#include "support/damaged_scenes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <variant>

#include "mesh/mesh_fixture.h"
#include "formats/xfile/xfile.h"
#include "formats/xfile/xfile_writer.h"
#include "support/small_demo.h"

namespace fs = std::filesystem;

namespace test {
namespace {

// These fragments are combined by ExpectedFileError and the table damages into the error texts a
// damaged start-up is expected to show.
const char kOpenError[] = "は開けません";
const char kMissingLine[] = "リストのインデックスが範囲を超えています";
const char kNotInteger[] = "は整数ではありません";
const char kNotDecimal[] = "は浮動小数点数ではありません";

// Reads in binary mode so CR LF pairs and raw bytes survive untouched; a file that cannot be
// opened yields an empty string.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void Put(const fs::path& path, const std::string& bytes) {
  // Creates the file or truncates it to exactly these bytes; a failed write is not reported.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

fs::path Dir10(const std::string& root) { return fs::path(root) / "dir10"; }

// The files a damage may hit, relative to the root: the first scene, the shared art, the root's own.
std::vector<std::string> DamageableFiles() {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(SmallDemoRoot())) {
    if (!entry.is_regular_file()) continue;
    // generic_string gives '/' separators on every platform, so the dir20/ test and the names in
    // ExpectedFileError compare alike.
    const std::string name = fs::relative(entry.path(), SmallDemoRoot()).generic_string();
    // rfind with position 0 is a prefix test, so everything under dir20 is left out.
    if (name.rfind("dir20/", 0) != 0) files.push_back(name);
  }
  // Directory iteration order is unspecified; sorting keeps the damage list and its names in the
  // same order on every run.
  std::sort(files.begin(), files.end());
  return files;
}

// The error a start-up with this file damaged must show, where the motion files' reader names one.
std::string ExpectedFileError(const std::string& name, FileDamage kind) {
  // Only the two motion tables have an expected message; every other file gets an empty
  // expectation.
  if (name != "dir10/motion.txt" && name != "dir10/marray.txt") return "";
  switch (kind) {
    case FileDamage::Missing: return kOpenError;
    // An emptied table reports the index error with " (0)" appended, while a halved one gives the
    // bare text.
    case FileDamage::Emptied: return std::string(kMissingLine) + " (0)";
    case FileDamage::CutInHalf: return kMissingLine;
    // FileDamages builds this kind only for binary files, so the two text tables never reach it.
    case FileDamage::OneByteShort: return "";  // binary files only
  }
  // Reached only for a value outside the four enumerators.
  return "";
}

// Rewrites lines of a CR LF text file: change(line number, text) gives the new text.
void EditLines(const fs::path& path, const std::function<std::string(int, const std::string&)>& change) {
  std::istringstream in(Slurp(path));
  std::string out, line;
  // n counts lines from 0, which is the numbering the Is...Line tests below expect.
  for (int n = 0; std::getline(in, line); ++n) {
    // The CR is stripped before change sees the line and CR LF is always written back, so a
    // LF-only file comes out as CR LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out += change(n, line) + "\r\n";
  }
  Put(path, out);
}

// motion.txt lines by their role (motion m = column - 1, row r).
bool IsStepLine(int n) { return n >= 18 && n % 18 == 1; }
bool IsSpeedLine(int n) { return n >= 18 && n % 18 == 2; }
bool IsKeyLine(int n) { return n >= 18 && n % 18 >= 3; }

xfile::XMesh ReadMesh(const fs::path& path) {
  auto result = xfile::ReadXFile(Slurp(path));
  // A file that does not parse as a mesh gives a default XMesh, so EditVertices then writes a
  // model with no vertices.
  if (auto* mesh = std::get_if<xfile::XMesh>(&result)) return std::move(*mesh);
  return {};
}

// Rewrites a model with its vertices changed.
void EditVertices(const fs::path& path, const std::function<void(size_t, xfile::XVertex&)>& change) {
  xfile::XMesh mesh = ReadMesh(path);
  for (size_t i = 0; i < mesh.Vertices.size(); ++i) change(i, mesh.Vertices[i]);
  // The model is always written back in binary form, whatever form it was read in.
  Put(path, xfile::WriteBinaryXFile(mesh));
}

// Every float of a .vdt set by position.
void FillPositions(const fs::path& path, const std::function<float(size_t)>& value) {
  std::string bytes = Slurp(path);
  // Only whole 4-byte words are rewritten: a 14-byte file gets value(0) to value(2), and its last
  // two bytes stay as they were. memcpy stores each float in host byte order.
  for (size_t at = 0; at + 4 <= bytes.size(); at += 4) {
    const float v = value(at / 4);
    std::memcpy(bytes.data() + at, &v, 4);
  }
  Put(path, bytes);
}

// A fan mesh with one material per face.
xfile::XMesh ManyMaterials(int count) {
  xfile::XMesh m = FanMesh(300, count);
  m.Materials.resize(static_cast<size_t>(count));
  // Face f is given material f.
  for (size_t f = 0; f < m.FaceMaterials.size(); ++f) m.FaceMaterials[f] = static_cast<std::uint32_t>(f);
  return m;
}

// A DDS header that promises a picture far larger than the file.
std::string HugeDdsHeader() {
  std::string dds = "DDS ";
  const std::uint32_t header[31] = {124, 0x100F, 100000, 100000, 400000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                    32, 0x41, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, 0x1000, 0, 0, 0, 0};
  // The words are appended in host byte order right after the four magic characters.
  dds.append(reinterpret_cast<const char*>(header), sizeof header);
  return dds;
}

std::string Garbage(size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  for (char& c : bytes) {
    // Unsigned arithmetic wraps, so the sequence is well defined, and the same seed always gives
    // the same bytes; each damage is therefore the same on every run.
    seed = seed * 1103515245u + 12345u;
    // Converting to char keeps the low byte of seed >> 16, that is bits 16 to 23 of the state.
    c = static_cast<char>(seed >> 16);
  }
  return bytes;
}

void ForEachFile(const fs::path& dir, const std::string& extension, const std::function<void(const fs::path&)>& apply) {
  // Looks only at the folder's own entries, not subfolders; the extension is compared with its dot
  // and with exact case.
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().extension() == extension) apply(entry.path());
}

SceneDamage MotionLines(const std::string& name, bool (*which)(int), const std::vector<std::string>& values,
                        std::string expected = "") {
  return {name,
          [which, values](const std::string& root) {
            // k counts only the chosen lines, so the values cycle over them. With four step
            // values, the fifth step line gets values[0] again.
            int k = 0;
            EditLines(Dir10(root) / "motion.txt", [&](int n, const std::string& line) {
              return which(n) ? values[static_cast<size_t>(k++) % values.size()] : line;
            });
          },
          std::move(expected)};
}

SceneDamage SelectLines(const std::string& name, const std::vector<std::string>& values, std::string expected = "") {
  return {name,
          [values](const std::string& root) {
            // Every line is replaced, whatever it held, by the value for its line number modulo
            // the count. {"1", ""} makes the even lines "1" and the odd lines empty, and the file
            // keeps its line count.
            EditLines(Dir10(root) / "marray.txt",
                      [&](int n, const std::string&) { return values[static_cast<size_t>(n) % values.size()]; });
          },
          std::move(expected)};
}

SceneDamage EnvValues(const std::string& value) {
  return {"env.ini values " + value, [value](const std::string& root) {
            EditLines(Dir10(root) / "env.ini", [&](int, const std::string& line) {
              const size_t eq = line.find('=');
              // Section lines without '=' are kept; "Dist=3" with value "nan" becomes "Dist=nan".
              return eq == std::string::npos ? line : line.substr(0, eq + 1) + value;
            });
          }};
}

SceneDamage ReplaceFile(const std::string& name, const std::string& file, std::string bytes) {
  // The file is created if absent. No expected error is set, so a start-up only has to survive it.
  return {name, [file, bytes](const std::string& root) { Put(fs::path(root) / file, bytes); }};
}

// Files read as bytes, where a length that is no whole number of entries or blocks matters.
bool IsBinary(const std::string& file) {
  for (const char* ext : {".idt", ".vdt", ".dds", ".bmp"})
    if (file.size() > 4 && file.compare(file.size() - 4, 4, ext) == 0) return true;
  return false;
}

}  // namespace

std::vector<SceneDamage> FileDamages(FileDamage kind) {
  std::vector<SceneDamage> damages;
  for (const std::string& file : DamageableFiles()) {
    // A one-byte shortfall only matters where the length must be a whole number of entries, so
    // text files are skipped.
    if (kind == FileDamage::OneByteShort && !IsBinary(file)) continue;
    const char* what = kind == FileDamage::Missing ? " missing" : kind == FileDamage::Emptied ? " emptied"
                       : kind == FileDamage::CutInHalf ? " cut in half" : " one byte short";
    damages.push_back({file + what,
                       [file, kind](const std::string& root) {
                         const fs::path path = fs::path(root) / file;
                         // The size is read before any change, because Missing removes the file;
                         // file_size throws if the file is already gone.
                         const std::uintmax_t size = fs::file_size(path);
                         if (kind == FileDamage::Missing) fs::remove(path);
                         if (kind == FileDamage::Emptied) fs::resize_file(path, 0);
                         // Integer halving: a 7-byte file keeps 3 bytes.
                         if (kind == FileDamage::CutInHalf) fs::resize_file(path, size / 2);
                         // Without the size > 0 test, an empty file would make size - 1 wrap to
                         // the largest value.
                         if (kind == FileDamage::OneByteShort && size > 0) fs::resize_file(path, size - 1);
                       },
                       ExpectedFileError(file, kind)});
  }
  return damages;
}

std::vector<SceneDamage> ContentDamages() {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  std::vector<SceneDamage> d;

  // Key shapes: lengths that disagree with the model, indices past the ends, another model's pair.
  d.push_back({"0.idt one face short", [](const std::string& root) {
                 const fs::path p = Dir10(root) / "0.idt";
                 fs::resize_file(p, fs::file_size(p) - 6);
               }});
  d.push_back({"0.vdt one vertex short", [](const std::string& root) {
                 const fs::path p = Dir10(root) / "0.vdt";
                 fs::resize_file(p, fs::file_size(p) - 12);
               }});
  d.push_back({"1.idt longer than the model", [](const std::string& root) {
                 // Appends 600 zero bytes after the file's own contents.
                 Put(Dir10(root) / "1.idt", Slurp(Dir10(root) / "1.idt") + std::string(600, '\0'));
               }});
  d.push_back({"every .idt names vertex 65535", [](const std::string& root) {
                 ForEachFile(Dir10(root), ".idt", [](const fs::path& p) {
                   std::string bytes = Slurp(p);
                   // Writes 0xFF into two bytes at every 14th offset; at + 2 <= size keeps the
                   // second byte inside the file.
                   for (size_t at = 0; at + 2 <= bytes.size(); at += 14) bytes[at] = bytes[at + 1] = '\xFF';
                   Put(p, bytes);
                 });
               }});
  d.push_back({"key shapes of another model", [](const std::string& root) {
                 for (const char* ext : {".idt", ".vdt"})
                   ForEachFile(fs::path(root) / "dir20", ext, [&](const fs::path& p) {
                     // Each dir20 key-shape file overwrites the dir10 file of the same name; dir10
                     // files with no counterpart in dir20 stay as they were.
                     fs::copy_file(p, Dir10(root) / p.filename(), fs::copy_options::overwrite_existing);
                   });
               }});
  d.push_back({"key shapes NaN and infinite", [nan, inf](const std::string& root) {
                 ForEachFile(Dir10(root), ".vdt", [&](const fs::path& p) {
                   // The floats take NaN, infinity and negative infinity in turn by index modulo
                   // 3.
                   FillPositions(p, [&](size_t i) { return i % 3 == 0 ? nan : i % 3 == 1 ? inf : -inf; });
                 });
               }});
  d.push_back({"key shapes at float's largest", [](const std::string& root) {
                 ForEachFile(Dir10(root), ".vdt", [](const fs::path& p) {
                   // Odd indices get the largest finite float and even ones -3e38, near the
                   // negative end.
                   FillPositions(p, [](size_t i) { return i % 2 ? std::numeric_limits<float>::max() : -3e38f; });
                 });
               }});

  // Motion tables: numbers beyond every table, and texts that are no numbers.
  d.push_back(MotionLines("key-shape numbers out of range", IsKeyLine, {"50", "-1", "2147483647", "-2147483648", "99999"}));
  d.push_back(MotionLines("step counts out of range", IsStepLine, {"-5", "0", "2147483647", "-2147483648"}));
  d.push_back(MotionLines("speeds extreme", IsSpeedLine, {"1e30", "-1e30", "-3", "0", "3.4e38"}));
  d.push_back(MotionLines("speeds NaN and infinite", IsSpeedLine, {"nan", "inf", "-inf"}));
  d.push_back(MotionLines("a speed that is no number", IsSpeedLine, {"x"}, std::string("'x' ") + kNotDecimal));
  // 99999999999 is more than 2147483647, so no 32-bit integer holds it; the expected error quotes
  // the text.
  d.push_back(MotionLines("a step count beyond 32 bits", IsStepLine, {"99999999999"},
                          std::string("'99999999999' ") + kNotInteger));
  d.push_back(SelectLines("selection numbers out of range", {"20", "-1", "2147483647", "11", "19", "-2147483648"}));
  // The odd lines of the selection come out empty, and the expected error quotes that empty text.
  d.push_back(SelectLines("an empty selection line", {"1", ""}, std::string("'' ") + kNotInteger));
  d.push_back(SelectLines("a selection that is no number", {"abc"}, std::string("'abc' ") + kNotInteger));
  d.push_back({"motion.txt is a folder", [](const std::string& root) {
                 fs::remove(Dir10(root) / "motion.txt");
                 // A folder in place of the file must give the same open error as a missing one.
                 fs::create_directory(Dir10(root) / "motion.txt");
               }, kOpenError});

  // env.ini: numbers no float holds, and lines no editor writes.
  for (const char* value : {"nan", "inf", "-inf", "1e39", "-1e-45", "0"}) d.push_back(EnvValues(value));
  // 100000 seeded random bytes replace the whole file, including its CR LF structure.
  d.push_back(ReplaceFile("env.ini of random bytes", "dir10/env.ini", Garbage(100000, 1)));
  // A single value of 70000 digits follows the section header.
  d.push_back(ReplaceFile("env.ini with a 70000-byte line", "dir10/env.ini", "[ENV]\r\nDist=" + std::string(70000, '7') + "\r\n"));

  // Models: counts beyond the data, indices past the end, NaN and infinite positions, the 16-bit limits.
  d.push_back(ReplaceFile("model.x with a huge vertex count", "dir10/model.x",
                          "xof 0302txt 0032\nMesh {\n 4000000000;\n 0.0;0.0;0.0;;\n 1;\n 3;0,0,0;;\n}\n"));
  // Three vertices are listed, but the face names vertex 7.
  d.push_back(ReplaceFile("model.x with a face past the vertices", "dir10/model.x",
                          "xof 0302txt 0032\nMesh {\n 3;\n 0;0;0;, 1;0;0;, 0;1;0;;\n 1;\n 3;0,1,7;;\n}\n"));
  d.push_back({"model.x with NaN and infinite positions", [nan, inf](const std::string& root) {
                 EditVertices(Dir10(root) / "model.x", [&](size_t i, xfile::XVertex& v) {
                   // Every third vertex gets a NaN x and the next one an infinite y. Every vertex
                   // also gets a NaN normal z and an infinite U.
                   if (i % 3 == 0) v.Position[0] = nan;
                   if (i % 3 == 1) v.Position[1] = inf;
                   v.Normal[2] = nan;
                   v.U = inf;
                 });
               }});
  d.push_back({"key-shape models with NaN positions, exported", [nan](const std::string& root) {
                 // Applies to the key-shape models 0.x, 1.x and 2.x, giving each vertex a NaN y.
                 for (int k = 0; k < 3; ++k)
                   EditVertices(Dir10(root) / (std::to_string(k) + ".x"), [&](size_t, xfile::XVertex& v) { v.Position[1] = nan; });
               }});
  // 70000 vertices is more than the 65536 that a 16-bit index can name.
  d.push_back(ReplaceFile("model.x of 70000 vertices", "dir10/model.x", xfile::WriteBinaryXFile(FanMesh(70000, 10))));
  d.push_back(ReplaceFile("model.x of 66000 indices", "dir10/model.x", xfile::WriteBinaryXFile(FanMesh(300, 22000))));
  // One more material than 100, each used by its own face.
  d.push_back(ReplaceFile("model.x of 101 materials", "dir10/model.x", xfile::WriteBinaryXFile(ManyMaterials(101))));
  d.push_back({"model.x textures that are a folder, a mesh and a long name", [](const std::string& root) {
                 xfile::XMesh mesh = ReadMesh(Dir10(root) / "model.x");
                 const char* names[] = {"dir10", "sys\\ctrl.x", "..\\..\\..\\..\\..\\..\\dev\\zero"};
                 for (size_t i = 0; i < mesh.Materials.size(); ++i)
                   mesh.Materials[i].TextureFileName = i < 3 ? names[i] : std::string(1000, 'a');
                 Put(Dir10(root) / "model.x", xfile::WriteTextXFile(mesh));
               }});

  // Textures whose headers promise more than the file holds.
  d.push_back(ReplaceFile("skin.dds of 100000 x 100000", "dir10/skin.dds", HugeDdsHeader()));
  // Takes the first 54 bytes from the pristine demo, not from the root being damaged, and adds
  // 4000 random bytes after them.
  d.push_back(ReplaceFile("face.bmp of random bytes after its header", "dir10/face.bmp",
                          Slurp(SmallDemoRoot() + "/dir10/face.bmp").substr(0, 54) + Garbage(4000, 2)));

  // The shared art broken.
  d.push_back({"every sys texture of random bytes", [](const std::string& root) {
                 unsigned seed = 3;
                 // The seed grows with each file so each texture gets different bytes, while
                 // keeping its original size.
                 ForEachFile(fs::path(root) / "sys", ".dds", [&](const fs::path& p) { Put(p, Garbage(fs::file_size(p), seed++)); });
               }});
  d.push_back({"every sys texture 100000 x 100000", [](const std::string& root) {
                 ForEachFile(fs::path(root) / "sys", ".dds", [](const fs::path& p) { Put(p, HugeDdsHeader()); });
               }});
  d.push_back({"sys markers of random bytes", [](const std::string& root) {
                 // Keeps the binary X signature, so a reader gets past it and then meets 3000
                 // random bytes.
                 ForEachFile(fs::path(root) / "sys", ".x", [](const fs::path& p) { Put(p, "xof 0302bin 0032" + Garbage(3000, 4)); });
               }});
  d.push_back({"no sys folder", [](const std::string& root) { fs::remove_all(fs::path(root) / "sys"); }});
  d.push_back({"sys is a file", [](const std::string& root) {
                 fs::remove_all(fs::path(root) / "sys");
                 // A plain file now stands where the folder was.
                 Put(fs::path(root) / "sys", "not a folder");
               }});

  // Scene folders missing, the one started with and the one switched to.
  d.push_back({"no dir10", [](const std::string& root) { fs::remove_all(Dir10(root)); }});
  // dir20 is the scene a session switches to, so this damage shows only when the switch is made.
  d.push_back({"no dir20", [](const std::string& root) { fs::remove_all(fs::path(root) / "dir20"); }});
  return d;
}

}  // namespace test
