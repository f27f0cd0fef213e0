// Textures made from files on a device, and why a named file gives none.
#include "formats/texture/texture_loader.h"

#include <gtest/gtest.h>

#include "formats/texture/dds_writer.h"
#include "platform/gfx/reference/reference_device.h"
#include "support/temp_dir.h"

namespace {

TEST(GfxTextureLoader, GivesTheTextureOrTheFileAndTheReason) {
  test::TempDir dir;
  test::CurrentDirScope cwd{dir.Path()};
  dir.Write("sys/good.dds", gfx::EncodeDds(gfx::Image(2, 2, 0xFF808080)));
  dir.Write("sys/cut.dds", gfx::EncodeDds(gfx::Image(2, 2, 0xFF808080)).substr(0, 130));
  dir.Write("sys/text.bmp", "not a picture");
  auto device = gfx::ReferenceDevice::Create(4, 4);
  struct Case {
    const char* path;
    const char* what;  // nullptr: a texture
  };
  const Case cases[] = {
      {"sys\\good.dds", nullptr},
      {"sys\\cut.dds", "the file ends early"},
      {"sys\\text.bmp", "not a texture format the viewer reads"},
      {"sys\\none.dds", "cannot read the file"},
  };
  for (const Case& c : cases) {
    const gfx::TextureLoad load = gfx::LoadTexture(*device, c.path);
    EXPECT_EQ(load.Texture != nullptr, c.what == nullptr) << c.path;
    ASSERT_EQ(load.Error.has_value(), c.what != nullptr) << c.path;
    if (!load.Error) continue;
    EXPECT_EQ(load.Error->File, c.path);
    EXPECT_EQ(load.Error->What, c.what) << c.path;
  }
  // No name, no texture and nothing wrong.
  const gfx::TextureLoad none = gfx::LoadTexture(*device, "");
  EXPECT_EQ(none.Texture, nullptr);
  EXPECT_FALSE(none.Error.has_value());
}

}  // namespace
