// korvel_fuzz_seeds DIR: writes the seed corpus of every fuzz target into DIR/<target>/, valid files
// made by our own code: the demo content, the rig's model and key shapes, and small pictures in every
// texture format the viewer reads.
#include <squish.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "demo/demo_content.h"
#include "fuzz_input.h"
#include "morph_rig.h"
#include "mszip_encoder.h"
#include "formats/texture/dds_writer.h"
#include "platform/os/file.h"
#include "formats/xfile/xfile.h"
#include "formats/xfile/xfile_writer.h"
#include "scratch_dir.h"
#include "support/gltf_files.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace fs = std::filesystem;

namespace {

// Seeds beyond this size slow every mutation down; the demo's larger files are left out.
constexpr std::uintmax_t kMaxSeedBytes = 48 * 1024;

// Output root taken from main's argument. It is set before any Seed call, and every seed path is
// built under it.
std::string g_out;

// Writes one seed as DIR/target/name, creating the target's folder on first use. A second seed
// with the same name overwrites the first.
void Seed(const std::string& target, const std::string& name, const std::string& bytes) {
  fs::create_directories(g_out + "/" + target);
  std::ofstream(g_out + "/" + target + "/" + name, std::ios::binary) << bytes;
}

// A file that cannot be read yields an empty string, so its seed is still written, just empty.
std::string ReadFile(const fs::path& path) { return os::ReadWholeFile(path.string()).value_or(std::string()); }

// A small picture with every channel varying, alpha included.
gfx::Image Picture() {
  gfx::Image image(8, 8);
  // Red is x*32 and green y*32 (0 to 224), blue (x+y)*16 (0 to 224) and alpha 64+16x (64 to 176),
  // packed with alpha in the top byte. At x=1, y=2 this gives 0x50204030.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      image.At(x, y) = static_cast<std::uint32_t>((x * 32) << 16 | (y * 32) << 8 | ((x + y) * 16)) |
                       static_cast<std::uint32_t>(64 + 16 * x) << 24;
  return image;
}

// Reorders each pixel, in Pixels order, into R, G, B, A bytes, the layout stb and libsquish take.
// An 8x8 picture gives 256 bytes.
std::vector<unsigned char> Rgba(const gfx::Image& image) {
  std::vector<unsigned char> rgba;
  for (std::uint32_t p : image.Pixels)
    rgba.insert(rgba.end(), {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                             static_cast<unsigned char>(p), static_cast<unsigned char>(p >> 24)});
  return rgba;
}

// The stb write callback. It appends each chunk stb hands over to the std::string passed as
// context.
void Append(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// Writes v little-endian over four bytes that already exist, as DDS header fields are stored. The
// string must hold at least at+4 bytes.
void Put32At(std::string& s, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The A8R8G8B8 file's header turned into a DXT one, with the picture compressed by libsquish.
std::string DxtDds(const gfx::Image& image, const char* four_cc, int squish_flags) {
  // The 128 bytes are the 4-byte magic plus the 124-byte header. The uncompressed pixels after
  // them are dropped.
  std::string dds = gfx::EncodeDds(image).substr(0, 128);
  // The DDS flags field: caps, height, width, pixel format and linear size.
  Put32At(dds, 8, 0x1 | 0x2 | 0x4 | 0x1000 | 0x80000);  // linear size instead of pitch
  const std::vector<unsigned char> rgba = Rgba(image);
  // For 8x8, DXT1 needs 4 blocks of 8 bytes (32 bytes), and DXT3 and DXT5 need 4 blocks of 16
  // bytes (64 bytes).
  std::string blocks(static_cast<std::size_t>(squish::GetStorageRequirements(8, 8, squish_flags)), '\0');
  squish::CompressImage(rgba.data(), 8, 8, blocks.data(), squish_flags);
  // The linear size field holds the whole compressed size.
  Put32At(dds, 20, static_cast<std::uint32_t>(blocks.size()));
  Put32At(dds, 80, 0x4);  // pixel format: FourCC
  dds.replace(84, 4, four_cc);
  // The bit count and the four channel masks mean nothing for FourCC formats, so they are zeroed.
  for (std::size_t at = 88; at < 108; at += 4) Put32At(dds, at, 0);
  return dds + blocks;
}

// The same header for 16-bit R5G6B5 pixels.
std::string Rgb565Dds(const gfx::Image& image) {
  std::string dds = gfx::EncodeDds(image).substr(0, 128);
  // The pitch is 2 bytes per pixel, which is 16 for the 8-pixel rows.
  Put32At(dds, 20, static_cast<std::uint32_t>(image.Width * 2));
  // 0x40 is the RGB pixel-format flag with no alpha flag. It is followed by 16 bits, masks in
  // 5-6-5 order and a zero alpha mask.
  Put32At(dds, 80, 0x40);
  Put32At(dds, 88, 16);
  Put32At(dds, 92, 0xF800);
  Put32At(dds, 96, 0x07E0);
  Put32At(dds, 100, 0x001F);
  Put32At(dds, 104, 0);
  for (std::uint32_t p : image.Pixels) {
    // Keeps the top 5, 6 and 5 bits of red, green and blue and drops alpha. A red of 0xE0, for
    // example, becomes 0xE0>>3 = 28 in the top field.
    const std::uint32_t v = ((p >> 19) & 0x1F) << 11 | ((p >> 10) & 0x3F) << 5 | ((p >> 3) & 0x1F);
    // Each pixel is stored low byte first.
    dds.push_back(static_cast<char>(v & 0xFF));
    dds.push_back(static_cast<char>(v >> 8));
  }
  return dds;
}

void TextureSeeds() {
  const gfx::Image image = Picture();
  const std::vector<unsigned char> rgba = Rgba(image);
  Seed("texture", "argb.dds", gfx::EncodeDds(image));
  Seed("texture", "rgb565.dds", Rgb565Dds(image));
  Seed("texture", "dxt1.dds", DxtDds(image, "DXT1", squish::kDxt1));
  Seed("texture", "dxt3.dds", DxtDds(image, "DXT3", squish::kDxt3));
  Seed("texture", "dxt5.dds", DxtDds(image, "DXT5", squish::kDxt5));
  std::string png, jpg, tga, tga_rle, bmp;
  // Stride 32 is 8 pixels of 4 bytes; the JPEG quality is 90.
  stbi_write_png_to_func(Append, &png, 8, 8, 4, rgba.data(), 32);
  stbi_write_jpg_to_func(Append, &jpg, 8, 8, 4, rgba.data(), 90);
  stbi_write_bmp_to_func(Append, &bmp, 8, 8, 3, rgba.data());
  // stb reads this global at each TGA write, so it must be set before each call: first
  // uncompressed, then run-length encoded.
  stbi_write_tga_with_rle = 0;
  stbi_write_tga_to_func(Append, &tga, 8, 8, 4, rgba.data());
  stbi_write_tga_with_rle = 1;
  stbi_write_tga_to_func(Append, &tga_rle, 8, 8, 4, rgba.data());
  Seed("texture", "rgba.png", png);
  Seed("texture", "rgb.jpg", jpg);
  Seed("texture", "rgb.bmp", bmp);
  Seed("texture", "rgba.tga", tga);
  Seed("texture", "rgba-rle.tga", tga_rle);
}

void XFileSeeds() {
  const std::string text = fuzz::RigModelFile();
  // std::get throws if the rig's model does not read back as a mesh, which ends the writer. The
  // binary seed is that same mesh written out again.
  const auto mesh = xfile::ReadXFile(text);
  const std::string binary = xfile::WriteBinaryXFile(std::get<xfile::XMesh>(mesh));
  Seed("xfile", "rig.x", text);
  Seed("xfile", "rig-bin.x", binary);
  // Small blocks, so that the history carried between blocks matters.
  Seed("xfile", "rig-tzip.x", fuzz::CompressXFile(text, 200));
  // The binary form, compressed with the same small blocks.
  Seed("xfile", "rig-bzip.x", fuzz::CompressXFile(binary, 200));
}

void ScriptSeeds() {
  // Mixes \r\n and \n line endings with a comment line, so both endings and comments are seeded.
  Seed("script", "all-commands.txt",
       "# every command once\r\nidle 3\nclock 16\nkey F1\nkey NUM0\nshortcut Ctrl+Q\nmenu DemoMenu\n"
       "cursor 320 240\ndown left 10 20 shift\nmove 30 40 left right\nup left 30 40\nwheel up\nwheel down\n"
       "timer 2\nshot a.png\nstate a.json\n");
  Seed("script", "keys.txt", "key ESC\nkey A\nkey 7\nshortcut Shift+F5\nshortcut F12\nmenu OptionDebug\n");
}

// The demo content's files, by what reads them.
void DemoSeeds(const std::string& demo) {
  // Walks every folder of the demo. It skips anything that is not a regular file or is larger than
  // kMaxSeedBytes, and extensions other than .x, .dds, .bmp and .ini give no seed.
  for (const auto& entry : fs::recursive_directory_iterator(demo)) {
    if (!entry.is_regular_file() || entry.file_size() > kMaxSeedBytes) continue;
    const std::string ext = entry.path().extension().string();
    const std::string name = fs::relative(entry.path(), demo).string();
    std::string flat = name;
    // Flattens the relative path so each target keeps one folder: "a/b.x" becomes "a-b.x". Only
    // '/' is replaced.
    for (char& c : flat) c = c == '/' ? '-' : c;
    if (ext == ".x") Seed("xfile", flat, ReadFile(entry.path()));
    if (ext == ".dds" || ext == ".bmp") Seed("texture", flat, ReadFile(entry.path()));
    // Ini files go to the ini target, packed after three fixed fields.
    if (ext == ".ini") Seed("ini", flat, fuzz::PackFields({"ENV", "LX", "1.5", ReadFile(entry.path())}));
  }
  // Only top-level entries holding a motion.txt become scene seeds, each named after its folder. A
  // missing env.ini or marray.txt packs as an empty field.
  for (const auto& scene : fs::directory_iterator(demo)) {
    const fs::path dir = scene.path();
    if (!fs::exists(dir / "motion.txt")) continue;
    // The last byte picks the grabbed point.
    Seed("scene_environment", dir.filename().string(),
         fuzz::PackFields({ReadFile(dir / "env.ini"), ReadFile(dir / "marray.txt"), ReadFile(dir / "motion.txt")}) +
             "\x01");
  }
}

// Models in both forms (the last byte asks for key shapes): a textured, morphing mesh placed twice, and one whose buffer and image are
// files beside it.
void GltfSeeds() {
  // One quad of two triangles, with UVs and material 0.
  test::GltfPrimitive prim;
  prim.Positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
  prim.Uvs = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  prim.Indices = {0, 1, 2, 2, 1, 3};
  prim.Material = 0;
  // One morph target, which moves vertices 0 and 3 by 1 along z.
  prim.Targets = {{{0, 0, 1}, {0, 0, 0}, {0, 0, 0}, {0, 0, 1}}};
  test::GltfFile file;
  file.Meshes = {{prim}};
  file.Nodes = {{0, {0, 0, 0}, {1, 1, 1}, {1}}, {0, {2, 0, 0}, {1, 1, 1}, {}}};
  file.Roots = {0};
  file.Materials = {{{1, 1, 1, 1}, 0}};
  file.Images = {{test::PngBytes(2, 2, 0x336699), ""}};
  // The same file as text and as binary, with the first two packed fields empty.
  Seed("gltf_import", "text.gltf", fuzz::PackFields({"", "", test::GltfText(file)}) + "\x01");
  Seed("gltf_import", "binary.glb", fuzz::PackFields({"", "", test::GltfBinary(file)}) + "\x01");
  // The second variant uses sparse targets and names its image "i.png", whose PNG bytes go in the
  // second packed field.
  prim.SparseTargets = true;
  file.Meshes = {{prim}};
  file.Images = {{"", "i.png"}};
  Seed("gltf_import", "sparse-outside-image.gltf",
       fuzz::PackFields({"", test::PngBytes(2, 2, 0x993366), test::GltfText(file)}) + "\x01");
}

}  // namespace

int main(int argc, char** argv) {
  // Exits with 2 on a usage error, 1 when the demo content fails and 0 on success.
  if (argc != 2) {
    std::fprintf(stderr, "usage: korvel_fuzz_seeds DIR\n");
    return 2;
  }
  g_out = argv[1];
  // The demo content is written to the scratch folder first, because DemoSeeds reads its files
  // from disk.
  const std::string demo = fuzz::ScratchDir() + "/demo";
  std::string error;
  if (!demo::WriteDemoContent(demo, &error)) {
    std::fprintf(stderr, "demo content: %s\n", error.c_str());
    return 1;
  }
  DemoSeeds(demo);
  TextureSeeds();
  XFileSeeds();
  ScriptSeeds();
  GltfSeeds();
  // Seeds the rig's two key shape files whole, then with the first cut to half its length (100
  // bytes become 50), so a truncated file is seeded too.
  const auto [idt, vdt] = fuzz::RigKeyShapeFiles();
  Seed("key_shape", "rig", fuzz::PackFields({idt, vdt}));
  Seed("key_shape", "half", fuzz::PackFields({idt.substr(0, idt.size() / 2), vdt}));
  return 0;
}
