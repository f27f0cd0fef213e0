#include "platform/gfx/texture_loader.h"

#include <gtest/gtest.h>

#include "mesh/mesh_fixture.h"
#include "platform/gfx/image.h"
#include "support/temp_dir.h"

namespace {

TEST(TextureLoader, AFileIsDecodedOncePerDeviceWhileItsTextureIsInUse) {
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
