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
    std::vector<test::MeshVertex> vertices;
    std::vector<std::uint16_t> indices;
    test::MakeSphere(16, 12, vertices, indices);
    Model = test::Upload(d, vertices, gfx::kFvfMesh);
    Indices = test::UploadIndices(d, indices);
    VertexCount = static_cast<unsigned>(vertices.size());
    TriangleCount = static_cast<unsigned>(indices.size() / 3);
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

// The copy of the picture is bounded, and put back only over buffers of its own size.
TEST(RepeatedFrames, APictureCopyIsBoundedAndKeepsItsSize) {
  gfx::pipeline::PictureCopy copy;
  const size_t big = 4096u * 4096u;
  EXPECT_FALSE(copy.Save(std::vector<std::uint32_t>(big), std::vector<float>(big)));

  ASSERT_TRUE(copy.Save({1, 2, 3}, {0.5f, 0.25f, 1.0f}));
  std::vector<std::uint32_t> colour(4, 7);
  std::vector<float> depth(4, 1.0f);
  EXPECT_FALSE(copy.Restore(colour, depth));
  EXPECT_EQ(colour, std::vector<std::uint32_t>(4, 7));
  colour.resize(3);
  depth.resize(3);
  EXPECT_TRUE(copy.Restore(colour, depth));
  EXPECT_EQ(colour, (std::vector<std::uint32_t>{1, 2, 3}));
  EXPECT_EQ(depth, (std::vector<float>{0.5f, 0.25f, 1.0f}));
}

}  // namespace
