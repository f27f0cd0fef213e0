#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/Unit1.h"
#include "gfx/draw_fixture.h"
#include "platform/gfx/opengl/opengl_device.h"
#include "session/headless.h"
#include "support/breathing_frames.h"
#include "support/small_demo.h"
#include "support/temp_dir.h"

// The OpenGL device puts the unchanged start of a frame back from its copy on the GPU instead of
// drawing it; every picture is byte for byte the one of drawing the frame whole.
namespace {

using gfx::VertexProcessing;

constexpr unsigned kWidth = 96, kHeight = 72;

gfx::PresentParameters Params() {
  gfx::PresentParameters p;
  p.BackBufferWidth = kWidth;
  p.BackBufferHeight = kHeight;
  return p;
}

std::unique_ptr<gfx::OpenGLDevice> MakeOpenGL(VertexProcessing v) {
  auto d = gfx::OpenGLDevice::Create(Params(), v);
  EXPECT_TRUE(d) << "no OpenGL 3.3 core context (Mesa's llvmpipe through EGL surfaceless is expected)";
  return d;
}

// A frame: the start (a clear and a lit, textured sphere, writing depth or not), then what moves from
// frame to frame: a small sphere half inside the large one, and quads on the screen, near or behind
// the sphere: one large, or many small ones apart (more than the boxes the device keeps apart).
// Overdraw also draws the large sphere again after the start, at exactly the depth the start left,
// which shows only where that depth was put back exactly (a nearer one hides it).
struct Frame {
  gfx::Color Clear = 0xFF203040;
  float SphereX = 0;
  float QuadX = 10, QuadZ = 0.5f;
  unsigned Quads = 1;
  bool Overdraw = false;
  bool StartWritesDepth = true;
};

constexpr unsigned kMaxQuads = 12;

struct Scene {
  test::SphereBuffers Sphere;
  std::shared_ptr<gfx::VertexBuffer> Quad;
  std::shared_ptr<gfx::Texture> Texture;

  explicit Scene(gfx::Device& d) : Sphere(test::UploadSphere(d, 16, 12)) {
    Quad = test::Upload(d, std::vector<test::ScreenVertex>(4 * kMaxQuads), gfx::kFvfScreen);
    gfx::Image checker(8, 8);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) checker.At(x, y) = (x + y) % 2 ? 0xFFFFFFFFu : 0xFF408020u;
    Texture = d.CreateTexture(checker);
  }
};

void DrawFrame(gfx::Device& d, const Scene& s, const Frame& f) {
  auto* quad = reinterpret_cast<test::ScreenVertex*>(s.Quad->Lock(0, 0));
  for (unsigned q = 0; q < f.Quads; ++q) {
    // One 40 x 50, or a grid of 4 x 3 quads of 10 x 10.
    const float x = f.Quads == 1 ? f.QuadX : f.QuadX / 4 + static_cast<float>(q % 4) * 24;
    const float y = f.Quads == 1 ? 8.0f : 2.0f + static_cast<float>(q / 4) * 24;
    const float width = f.Quads == 1 ? 40.0f : 10.0f, height = f.Quads == 1 ? 50.0f : 10.0f;
    for (unsigned i = 0; i < 4; ++i)
      quad[q * 4 + i] = {x + static_cast<float>(i % 2) * width, y + static_cast<float>(i / 2) * height, f.QuadZ, 1,
                         static_cast<float>(i % 2), static_cast<float>(i / 2)};
  }
  s.Quad->Unlock();
  d.Clear(gfx::kClearTarget | gfx::kClearZBuffer, f.Clear, 1.0f, 0);
  d.BeginScene();
  d.SetRenderState(gfx::RenderState::ZEnable, 1);
  d.SetRenderState(gfx::RenderState::CullMode, gfx::kCullCounterClockwise);
  d.SetTransform(gfx::TransformType::World, gfx::MatrixTranslation(f.SphereX, 0, 0));
  d.SetTransform(gfx::TransformType::View, gfx::MatrixLookAtLH({0, 0, -3}, {0, 0, 0}, {0, 1, 0}));
  d.SetTransform(gfx::TransformType::Projection, gfx::MatrixPerspectiveFovLH(0.8f, 4.0f / 3.0f, 0.1f, 100.0f));
  gfx::Light light;
  light.Diffuse = {1, 1, 1, 0};
  light.Direction = {0, 0, 1};
  d.SetLight(0, light);
  d.LightEnable(0, true);
  gfx::Material material;
  material.Diffuse = {0.9f, 0.8f, 0.7f, 1};
  d.SetMaterial(material);
  d.SetTexture(0, s.Texture);
  d.SetStreamSource(0, s.Sphere.Vertices, sizeof(test::MeshVertex));
  d.SetIndices(s.Sphere.Indices, 0);
  d.SetVertexShader(gfx::kFvfMesh);
  const auto draw_sphere = [&] {
    EXPECT_TRUE(d.DrawIndexedPrimitive(gfx::PrimitiveType::TriangleList, 0, s.Sphere.VertexCount, 0,
                                       s.Sphere.TriangleCount));
  };
  d.SetRenderState(gfx::RenderState::ZWriteEnable, f.StartWritesDepth ? 1 : 0);
  draw_sphere();
  d.SetRenderState(gfx::RenderState::ZWriteEnable, 1);
  if (f.Overdraw) {
    material.Diffuse = {0.2f, 0.9f, 0.3f, 1};
    d.SetMaterial(material);
    draw_sphere();
  }
  gfx::Matrix small = gfx::MatrixTranslation((f.QuadX - 30) / 30, 0.2f, -0.9f);
  for (int i = 0; i < 3; ++i) small[i][i] = 0.3f;
  d.SetTransform(gfx::TransformType::World, small);
  draw_sphere();
  d.SetStreamSource(0, s.Quad, sizeof(test::ScreenVertex));
  d.SetVertexShader(gfx::kFvfScreen);
  for (unsigned q = 0; q < f.Quads; ++q) EXPECT_TRUE(d.DrawPrimitive(gfx::PrimitiveType::TriangleStrip, q * 4, 2));
  d.EndScene();
}

// Frames in turn, each against the same frame drawn whole on a device that never puts a start back:
// the quad moves over the sphere and to behind it (a depth buffer not put back would hide it where
// the last frame's near quad stood), a changed start is drawn, and a lost context drops the copy.
TEST(OpenGLUnchangedStart, EachFrameLooksAsDrawnWhole) {
  struct Step {
    std::string name;
    Frame frame;
    std::uint64_t restores;  // frames put back from the copy so far
    bool lose_before = false;
  };
  const Step steps[] = {
      {"first", {}, 0},
      {"quad moved: the start is kept", {0xFF203040, 0, 30, 0.5f}, 0},
      {"quad behind, over the last one", {0xFF203040, 0, 20, 0.99f}, 1},
      {"quad near again", {0xFF203040, 0, 45, 0.5f}, 2},
      {"sphere moved", {0xFF203040, 0.5f, 45, 0.5f}, 2},
      {"clear colour changed", {0xFF203041, 0.5f, 45, 0.99f}, 2},
      {"quad moved: the new start is kept", {0xFF203041, 0.5f, 5, 0.99f}, 2},
      {"quad moved again", {0xFF203041, 0.5f, 25, 0.5f}, 3},
      {"after a lost context", {0xFF203041, 0.5f, 35, 0.5f}, 3, true},
      {"quad moved after the loss", {0xFF203041, 0.5f, 15, 0.99f}, 3},
      {"quad moved after the loss again", {0xFF203041, 0.5f, 30, 0.5f}, 4},
      {"many quads", {0xFF203041, 0.5f, 10, 0.5f, kMaxQuads}, 5},
      {"many quads moved", {0xFF203041, 0.5f, 20, 0.99f, kMaxQuads}, 6},
      {"one quad again", {0xFF203041, 0.5f, 10, 0.99f}, 7},
      {"start drawn over at its own depth", {0xFF203041, 0.5f, 25, 0.99f, 1, true}, 8},
      {"drawn over, quad moved", {0xFF203041, 0.5f, 40, 0.5f, 1, true}, 9},
      {"a start that writes no depth", {0xFF203041, 0.5f, 20, 0.99f, 1, false, false}, 9},
      {"no depth, quad moved", {0xFF203041, 0.5f, 35, 0.5f, 1, false, false}, 9},
      {"no depth, quad behind", {0xFF203041, 0.5f, 15, 0.99f, 1, false, false}, 10},
  };
  for (const VertexProcessing v : {VertexProcessing::Gpu, VertexProcessing::Cpu}) {
    SCOPED_TRACE(v == VertexProcessing::Gpu ? "gpu" : "cpu");
    auto d = MakeOpenGL(v), whole = MakeOpenGL(v);
    ASSERT_TRUE(d && whole);
    whole->Frames().Enable(false);
    const Scene s(*d);
    gfx::Image last;
    for (const Step& step : steps) {
      SCOPED_TRACE(step.name);
      if (step.lose_before) {
        d->LoseContext();
        EXPECT_FALSE(d->Present());
        ASSERT_TRUE(d->Reset(Params()));
      }
      DrawFrame(*d, s, step.frame);
      ASSERT_TRUE(d->Present());
      DrawFrame(*whole, s, step.frame);
      ASSERT_TRUE(whole->Present());
      const gfx::Image picture = d->BackBuffer();
      EXPECT_TRUE(picture.Pixels == whole->BackBuffer().Pixels);
      EXPECT_TRUE(picture.Pixels != last.Pixels);  // each step changes the picture
      EXPECT_EQ(d->Frames().Restores(), step.restores);
      last = picture;
    }
  }
}

// The viewer on the OpenGL device, a breathing scene: the unchanged start (the clear and the
// background) is put back frame after frame, and each picture is the one of drawing the frame whole.
TEST(OpenGLUnchangedStart, ABreathingSceneLooksAsDrawnWhole) {
  test::CurrentDirScope cwd(test::SmallDemoRoot());
  session::HeadlessOptions options;
  options.OpenGL = true;
  session::HeadlessSession put_back(options), whole(options);
  put_back.Start();
  whole.Start();
  auto* device = dynamic_cast<gfx::OpenGLDevice*>(put_back.GetViewer().State.Device.get());
  auto* whole_device = dynamic_cast<gfx::OpenGLDevice*>(whole.GetViewer().State.Device.get());
  ASSERT_TRUE(device && whole_device);
  whole_device->Frames().Enable(false);
  std::uint64_t restores = 0;  // before the frames compared
  test::ExpectFramesAsDrawnWhole(put_back, whole, 12, [&](int frame) {
    if (frame == 0) restores = device->Frames().Restores();
  });
  EXPECT_GE(device->Frames().Restores(), restores + 11);
  EXPECT_EQ(whole_device->Frames().Restores(), 0u);
}

}  // namespace
