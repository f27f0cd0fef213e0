#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "gfx/draw_fixture.h"
#include "platform/gfx/reference/reference_device.h"

// A frame that draws what the last presented one drew is presented again without drawing; any change
// of what it reads is drawn.
namespace {

using gfx::RenderState;

// What the frame reads besides the buffers.
struct Inputs {
  gfx::Matrix World = gfx::Matrix::Identity();
  gfx::Matrix View = gfx::MatrixLookAtLH({0, 0, -3}, {0, 0, 0}, {0, 1, 0});
  gfx::Matrix Projection = gfx::MatrixPerspectiveFovLH(0.8f, 4.0f / 3.0f, 0.1f, 100.0f);
  std::uint32_t Cull = gfx::kCullCounterClockwise;
  gfx::Light Light;
  bool LightOn = true;
  gfx::Material Material;
  bool OtherTexture = false;
  std::uint32_t ColorOp = gfx::kTopModulate;
  bool SpriteOtherTexture = false;  // the sprite alone takes the other texture
  gfx::Color ClearColor = 0xFF203040;
  float ClearZ = 1.0f;

  Inputs() {
    Light.Diffuse = {1, 1, 1, 0};
    Light.Direction = {0, 0, 1};
    Material.Diffuse = {0.9f, 0.8f, 0.7f, 1};
  }
};

// The resources, shared by the devices of a test (the reference device keeps them in memory).
struct Scene {
  std::shared_ptr<gfx::VertexBuffer> Model, Sprite;
  std::shared_ptr<gfx::IndexBuffer> Indices;
  std::shared_ptr<gfx::Texture> Texture, OtherTexture;
  unsigned VertexCount = 0, TriangleCount = 0;

  explicit Scene(gfx::Device& d) {
    const test::SphereBuffers sphere = test::UploadSphere(d, 16, 12);
    Model = sphere.Vertices;
    Indices = sphere.Indices;
    VertexCount = sphere.VertexCount;
    TriangleCount = sphere.TriangleCount;
    Sprite = test::Upload(d, std::vector<test::ScreenVertex>{{10, 10, 0.5f, 1, 0, 0}, {60, 10, 0.5f, 1, 1, 0},
                                                             {10, 60, 0.5f, 1, 0, 1}, {60, 60, 0.5f, 1, 1, 1}},
                          gfx::kFvfScreen);
    gfx::Image checker(8, 8);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) checker.At(x, y) = (x + y) % 2 ? 0xFFFFFFFFu : 0xFF408020u;
    Texture = d.CreateTexture(checker);
    OtherTexture = d.CreateTexture(test::Solid(8, 8, 0xFFC02020u));
  }
};

// A frame is three commands: the clear, the model, the sprite.
void DrawClear(gfx::Device& d, const Inputs& in) {
  d.Clear(gfx::kClearTarget | gfx::kClearZBuffer, in.ClearColor, in.ClearZ, 0);
}

void DrawModel(gfx::Device& d, const Scene& s, const Inputs& in) {
  d.SetTransform(gfx::TransformType::World, in.World);
  d.SetTransform(gfx::TransformType::View, in.View);
  d.SetTransform(gfx::TransformType::Projection, in.Projection);
  d.SetRenderState(RenderState::CullMode, in.Cull);
  d.SetLight(0, in.Light);
  d.LightEnable(0, in.LightOn);
  d.SetMaterial(in.Material);
  d.SetTexture(0, in.OtherTexture ? s.OtherTexture : s.Texture);
  d.SetTextureStageState(0, gfx::TextureStageState::ColorOp, in.ColorOp);
  d.SetStreamSource(0, s.Model, sizeof(test::MeshVertex));
  d.SetIndices(s.Indices, 0);
  d.SetVertexShader(gfx::kFvfMesh);
  EXPECT_TRUE(d.DrawIndexedPrimitive(gfx::PrimitiveType::TriangleList, 0, s.VertexCount, 0, s.TriangleCount));
}

void DrawSprite(gfx::Device& d, const Scene& s, const Inputs& in) {
  if (in.SpriteOtherTexture) d.SetTexture(0, s.OtherTexture);
  d.SetStreamSource(0, s.Sprite, sizeof(test::ScreenVertex));
  d.SetVertexShader(gfx::kFvfScreen);
  EXPECT_TRUE(d.DrawPrimitive(gfx::PrimitiveType::TriangleStrip, 0, 2));
}

void DrawFrame(gfx::Device& d, const Scene& s, const Inputs& in) {
  DrawClear(d, in);
  d.BeginScene();
  DrawModel(d, s, in);
  DrawSprite(d, s, in);
  d.EndScene();
}

// Frames in which the sprite alone changes: the first keeps a copy of the unchanged start (the clear
// and the model), the second puts it back instead of drawing it.
void PutBackTheStart(gfx::ReferenceDevice& d, const Scene& s, Inputs& in) {
  for (const bool other : {true, false}) {
    in.SpriteOtherTexture = other;
    DrawFrame(d, s, in);
    d.Present();
  }
  ASSERT_EQ(d.Frames().SavedCommands(), 2u);
  ASSERT_EQ(d.Frames().Restores(), 1u);
}

// Counts what the device hands its window.
struct Window final : gfx::PresentTarget {
  void ShowFrame(const gfx::Image&) override { ++Pictures; }
  void ShowFrameAgain(const gfx::Image&) override { ++Again; }
  int Pictures = 0, Again = 0;
};

std::unique_ptr<gfx::ReferenceDevice> MakeDevice(Window* window) {
  gfx::PresentParameters p;
  p.BackBufferWidth = 160;
  p.BackBufferHeight = 120;
  p.DeviceWindow = window;
  return gfx::ReferenceDevice::Create(p);
}

// The picture of the frame drawn on a device that has drawn nothing before.
gfx::Image Fresh(const Scene& s, const Inputs& in) {
  auto d = MakeDevice(nullptr);
  DrawFrame(*d, s, in);
  return d->BackBuffer();
}

template <class T>
void WriteAt(gfx::Buffer& buffer, std::size_t offset, T value) {
  std::memcpy(buffer.Lock(offset, sizeof value), &value, sizeof value);
  buffer.Unlock();
}

TEST(RepeatedFrames, AnUnchangedFrameIsPresentedAgainWithoutDrawing) {
  Window window;
  auto d = MakeDevice(&window);
  const Scene s(*d);
  const Inputs in;
  for (int i = 0; i < 3; ++i) {
    DrawFrame(*d, s, in);
    EXPECT_TRUE(d->Present());
  }
  EXPECT_EQ(window.Pictures, 1);
  EXPECT_EQ(window.Again, 2);
  EXPECT_EQ(d->Frames().Repeats(), 2u);
  EXPECT_EQ(d->BackBuffer().Pixels, Fresh(s, in).Pixels);

  // Switched off, every frame is drawn.
  d->Frames().Enable(false);
  DrawFrame(*d, s, in);
  d->Present();
  EXPECT_EQ(window.Pictures, 2);
}

TEST(RepeatedFrames, AChangeOfAnyInputIsDrawn) {
  struct Case {
    std::string name;
    std::function<void(Inputs&, Scene&)> change;
  };
  const Case cases[] = {
      {"world", [](Inputs& in, Scene&) { in.World = gfx::MatrixTranslation(0.25f, 0, 0); }},
      {"view", [](Inputs& in, Scene&) { in.View = gfx::MatrixLookAtLH({0, 0, -4}, {0, 0, 0}, {0, 1, 0}); }},
      {"projection", [](Inputs& in, Scene&) { in.Projection[0][0] *= 1.5f; }},
      {"render state", [](Inputs& in, Scene&) { in.Cull = gfx::kCullClockwise; }},
      {"light", [](Inputs& in, Scene&) { in.Light.Diffuse.g = 0.2f; }},
      {"light switch", [](Inputs& in, Scene&) { in.LightOn = false; }},
      {"material", [](Inputs& in, Scene&) { in.Material.Diffuse.r = 0.1f; }},
      {"texture", [](Inputs& in, Scene&) { in.OtherTexture = true; }},
      {"texture stage", [](Inputs& in, Scene&) { in.ColorOp = gfx::kTopSelectArg2; }},
      {"clear colour", [](Inputs& in, Scene&) { in.ClearColor = 0xFF203041; }},
      {"clear depth", [](Inputs& in, Scene&) { in.ClearZ = 0.0f; }},
      // The top byte of x of vertex 114, the one facing the camera: it moves right by more than half.
      {"model vertex", [](Inputs&, Scene& s) { WriteAt<std::uint8_t>(*s.Model, 114 * 32 + 3, 0x3F); }},
      // The low byte of the first index of a triangle facing the camera: its corner jumps to the top.
      {"index", [](Inputs&, Scene& s) { WriteAt<std::uint8_t>(*s.Indices, 6 * 108 * 2, 0); }},
      {"sprite vertex", [](Inputs&, Scene& s) { WriteAt<float>(*s.Sprite, 24, 90.0f); }},
  };
  // Each change also after frames that put their unchanged start back from a copy, which a change
  // in that start must not use.
  for (const Case& c : cases)
    for (const bool put_back : {false, true}) {
      SCOPED_TRACE(c.name + (put_back ? ", start put back before" : ""));
      Window window;
      auto d = MakeDevice(&window);
      Scene s(*d);
      Inputs in;
      DrawFrame(*d, s, in);
      d->Present();
      if (put_back) PutBackTheStart(*d, s, in);
      const gfx::Image before = d->BackBuffer();
      DrawFrame(*d, s, in);
      d->Present();
      ASSERT_EQ(d->Frames().Repeats(), 1u);

      c.change(in, s);
      DrawFrame(*d, s, in);
      d->Present();
      EXPECT_EQ(d->Frames().Repeats(), 1u);
      EXPECT_EQ(window.Pictures, put_back ? 4 : 2);
      const gfx::Image after = d->BackBuffer();
      EXPECT_NE(after.Pixels, before.Pixels);  // the change shows
      EXPECT_EQ(after.Pixels, Fresh(s, in).Pixels);
    }
}

// A frame that repeats the last one up to a point and then differs draws the held-back part as it was
// at each call, even where a buffer was written again after its draw.
TEST(RepeatedFrames, HeldBackDrawsUseTheBytesOfTheirCall) {
  auto d = MakeDevice(nullptr);
  const Scene s(*d);
  auto frame = [&](bool last_differs) {
    d->Clear(gfx::kClearTarget | gfx::kClearZBuffer, 0xFF000000u, 1.0f, 0);
    d->SetTexture(0, s.Texture);
    d->SetStreamSource(0, s.Sprite, sizeof(test::ScreenVertex));
    d->SetVertexShader(gfx::kFvfScreen);
    WriteAt<float>(*s.Sprite, 0, 10.0f);
    d->DrawPrimitive(gfx::PrimitiveType::TriangleStrip, 0, 2);
    WriteAt<float>(*s.Sprite, 0, 100.0f);  // the same quad, its first corner moved
    d->DrawPrimitive(gfx::PrimitiveType::TriangleStrip, 0, 2);
    if (last_differs) d->SetTexture(0, s.OtherTexture);
    d->DrawPrimitive(gfx::PrimitiveType::TriangleStrip, 0, 1);
  };
  frame(false);
  d->Present();
  frame(true);
  const gfx::Image mixed = d->BackBuffer();
  auto fresh = MakeDevice(nullptr);
  std::swap(d, fresh);
  frame(true);
  EXPECT_EQ(mixed.Pixels, d->BackBuffer().Pixels);
}

// Reading the picture halfway through a repeating frame shows what the frame has drawn so far.
TEST(RepeatedFrames, TheBackBufferShowsWhatThisFrameDrewSoFar) {
  auto d = MakeDevice(nullptr);
  const Scene s(*d);
  auto first_part = [&](gfx::Device& device) {
    device.Clear(gfx::kClearTarget | gfx::kClearZBuffer, 0xFF000000u, 1.0f, 0);
    device.SetStreamSource(0, s.Sprite, sizeof(test::ScreenVertex));
    device.SetVertexShader(gfx::kFvfScreen);
    device.DrawPrimitive(gfx::PrimitiveType::TriangleStrip, 0, 2);
  };
  first_part(*d);
  d->SetTexture(0, s.Texture);
  d->DrawPrimitive(gfx::PrimitiveType::TriangleList, 1, 1);
  d->Present();
  d->SetTexture(0, nullptr);
  first_part(*d);
  auto fresh = MakeDevice(nullptr);
  first_part(*fresh);
  EXPECT_EQ(d->BackBuffer().Pixels, fresh->BackBuffer().Pixels);
}

// A frame whose start repeats the last one's is put back from the copy only where it repeats all the
// copy stands for; reading the picture partway, or a reset in between, shows what was drawn so far.
TEST(RepeatedFrames, AStartPutBackFromTheCopyShowsWhatDrawingItWould) {
  struct Case {
    std::string name;
    int commands;  // of the next frame before the picture is read: 1 the clear, 2 and the model, 3 all
    bool reset;
    std::uint64_t restores;  // frames put back from the copy by the end of the next frame
  };
  const Case cases[] = {
      {"read after the clear", 1, false, 1},
      {"read after the model", 2, false, 2},
      {"read after the sprite", 3, false, 2},
      {"reset before the frame", 3, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto d = MakeDevice(nullptr);
    const Scene s(*d);
    Inputs in;
    DrawFrame(*d, s, in);
    d->Present();
    PutBackTheStart(*d, s, in);
    if (c.reset) {
      gfx::PresentParameters p;
      p.BackBufferWidth = 160;
      p.BackBufferHeight = 120;
      ASSERT_TRUE(d->Reset(p));
    }

    in.SpriteOtherTexture = true;
    auto fresh = MakeDevice(nullptr);
    for (gfx::Device* device : {static_cast<gfx::Device*>(d.get()), static_cast<gfx::Device*>(fresh.get())}) {
      DrawClear(*device, in);
      if (c.commands >= 2) DrawModel(*device, s, in);
      if (c.commands >= 3) DrawSprite(*device, s, in);
    }
    EXPECT_EQ(d->BackBuffer().Pixels, fresh->BackBuffer().Pixels);
    if (c.commands < 2) DrawModel(*d, s, in);
    if (c.commands < 3) DrawSprite(*d, s, in);
    d->Present();
    EXPECT_EQ(d->BackBuffer().Pixels, Fresh(s, in).Pixels);
    EXPECT_EQ(d->Frames().Restores(), c.restores);
  }
}

// A strip across the picture drawn after the unchanged start, then left out: the picture shows no
// trace of it, whichever rows it reached.
TEST(RepeatedFrames, AStripLeftOutAfterAPutBackStartLeavesNoTrace) {
  for (float bottom = 1; bottom <= 40; bottom += 0.25f) {
    SCOPED_TRACE(bottom);
    auto d = MakeDevice(nullptr);
    const Scene s(*d);
    const Inputs in;
    const auto strip = test::Upload(*d,
                                    std::vector<test::ScreenVertex>{{0, 0, 0.1f, 1, 0, 0}, {160, 0, 0.1f, 1, 1, 0},
                                                                    {0, bottom, 0.1f, 1, 0, 1}, {160, bottom, 0.1f, 1, 1, 1}},
                                    gfx::kFvfScreen);
    for (const auto& texture : {s.Texture, s.OtherTexture, std::shared_ptr<gfx::Texture>()}) {
      DrawClear(*d, in);
      DrawModel(*d, s, in);
      if (texture) {
        d->SetTexture(0, texture);
        d->SetStreamSource(0, strip, sizeof(test::ScreenVertex));
        d->SetVertexShader(gfx::kFvfScreen);
        d->DrawPrimitive(gfx::PrimitiveType::TriangleStrip, 0, 2);
      }
      d->Present();
    }
    EXPECT_EQ(d->Frames().Restores(), 1u);
    auto fresh = MakeDevice(nullptr);
    DrawClear(*fresh, in);
    DrawModel(*fresh, s, in);
    EXPECT_TRUE(d->BackBuffer().Pixels == fresh->BackBuffer().Pixels);
  }
}

// The copy of the picture is bounded, put back only over buffers of its own size, and over the rows
// written since it was saved or last put back.
TEST(RepeatedFrames, APictureCopyIsBoundedAndPutsBackTheRowsWritten) {
  gfx::pipeline::PictureCopy copy;
  gfx::Image big(4096, 4096);
  std::vector<float> big_depth(big.Pixels.size());
  EXPECT_FALSE(copy.Save(big, big_depth));
  EXPECT_FALSE(copy.Restore(big, big_depth));

  gfx::Image picture(2, 3, 1);
  std::vector<float> depth(6, 0.5f);
  ASSERT_TRUE(copy.Save(picture, depth));
  gfx::Image other_size(3, 2, 9);
  std::vector<float> other_depth(6, 1.0f);
  EXPECT_FALSE(copy.Restore(other_size, other_depth));
  EXPECT_EQ(other_size.Pixels, std::vector<std::uint32_t>(6, 9));

  const gfx::Image drawn(2, 3, 7);
  const std::vector<float> drawn_depth(6, 0.25f);
  struct Case {
    int first, last;  // the rows told written, besides rows 1 and 2
    std::vector<std::uint32_t> pixels;
    std::vector<float> depth;
  };
  const Case cases[] = {
      {5, 9, {7, 7, 1, 1, 1, 1}, {0.25f, 0.25f, 0.5f, 0.5f, 0.5f, 0.5f}},
      {-4, 0, {1, 1, 1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}},
  };
  for (const Case& c : cases) {
    picture = drawn;
    depth = drawn_depth;
    copy.Written(2, 2);
    copy.Written(c.first, c.last);
    copy.Written(1, 1);
    ASSERT_TRUE(copy.Restore(picture, depth));
    EXPECT_EQ(picture.Pixels, c.pixels);
    EXPECT_EQ(depth, c.depth);
  }
  // Nothing written since it was put back: nothing is copied.
  picture = drawn;
  ASSERT_TRUE(copy.Restore(picture, depth));
  EXPECT_EQ(picture.Pixels, drawn.Pixels);
}

// Put back in two steps, as a device does band by band: the rows written are taken once, and rows asked
// for outside the copy are passed over.
TEST(RepeatedFrames, APictureCopyPutsBackRowsInPartsWithinItsOwnRows) {
  gfx::pipeline::PictureCopy copy;
  gfx::Image picture(2, 3, 1);
  std::vector<float> depth(6, 0.5f);
  ASSERT_TRUE(copy.Save(picture, depth));
  copy.Written(1, 2);
  int first = -1, end = -1;
  ASSERT_TRUE(copy.TakeWritten(picture, depth, first, end));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(end, 3);
  ASSERT_TRUE(copy.TakeWritten(picture, depth, first, end));
  EXPECT_EQ(first, end);

  struct Case {
    int first, end;
    std::vector<std::uint32_t> pixels;
  } const cases[] = {
      {-5, 1, {1, 1, 7, 7, 7, 7}}, {2, 99, {7, 7, 7, 7, 1, 1}}, {2, 1, {7, 7, 7, 7, 7, 7}}, {-9, 99, {1, 1, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    gfx::Image drawn(2, 3, 7);
    std::vector<float> drawn_depth(6, 0.25f);
    copy.RestoreRows(drawn, drawn_depth, c.first, c.end);
    EXPECT_EQ(drawn.Pixels, c.pixels) << c.first << " .. " << c.end;
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(drawn_depth[i], c.pixels[i] == 1 ? 0.5f : 0.25f) << i;
  }
  gfx::Image other_size(3, 2, 9);
  std::vector<float> other_depth(6, 1.0f);
  EXPECT_FALSE(copy.TakeWritten(other_size, other_depth, first, end));
  copy.RestoreRows(other_size, other_depth, 0, 3);
  EXPECT_EQ(other_size.Pixels, std::vector<std::uint32_t>(6, 9));
}

}  // namespace
