// Textures made from files on a device, and why a named file gives none.
#include "formats/texture/texture_loader.h"

#include <gtest/gtest.h>

#include "formats/texture/dds_writer.h"
#include "mesh/mesh_fixture.h"
#include "platform/gfx/image.h"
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

TEST(GfxTextureLoader, AFileIsDecodedOncePerDeviceWhileItsTextureIsInUse) {
  test::TempDir dir;
  ASSERT_TRUE(gfx::WritePng(gfx::Image(4, 4, 0xFF102030u), dir / "a.png"));
  ASSERT_TRUE(gfx::WritePng(gfx::Image(4, 4, 0xFF102030u), dir / "b.png"));
  const auto device = test::LoadingDevice();
  const auto other_device = test::LoadingDevice();

  const auto first = gfx::CreateTextureFromFile(*device, dir / "a.png");
  ASSERT_TRUE(first);
  EXPECT_EQ(gfx::CreateTextureFromFile(*device, dir.Path() + "\\A.PNG"), first);  // the same file by another name
  EXPECT_NE(gfx::CreateTextureFromFile(*device, dir / "b.png"), first);           // an equal file is another file
  EXPECT_NE(gfx::CreateTextureFromFile(*other_device, dir / "a.png"), first);

  // A file changed since is decoded again.
  ASSERT_TRUE(gfx::WritePng(gfx::Image(8, 2, 0xFF000000u), dir / "a.png"));
  const auto changed = gfx::CreateTextureFromFile(*device, dir / "a.png");
  ASSERT_TRUE(changed);
  EXPECT_EQ(changed->Width(), 8);
  EXPECT_EQ(first->Width(), 4);  // what a mesh holds stays as it was
}

}  // namespace
