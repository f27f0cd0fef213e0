/*
 * Checks the OpenGL device against the reference device by drawing the same work on both and
 * comparing pictures: the shared scenes, exact-pixel scenes, screen quads on texel boundaries and
 * each texture stage setting, for both GPU and CPU vertex processing. Further tests cover buffers
 * rewritten in place, Present handing the back buffer to a window, a lost context and Reset,
 * failed creation, the device the driver makes for each set-up try, and telling software renderers
 * from hardware by name. MakeOpenGL only records a failure when no context can be made, so each
 * test asserts on the pointer before drawing with it.
 */
#include "platform/gfx/opengl/opengl_device.h"

#include <gtest/gtest.h>

#include "gfx/draw_fixture.h"
#include "platform/gfx/driver/driver.h"
#include "platform/gfx/opengl/shaders.h"
#include "platform/gfx/reference/reference_device.h"
#include "support/device_scenes.h"
#include "support/picture_compare.h"

namespace {

using gfx::VertexProcessing;

// Every loop over this array runs its checks once per kind, GPU first, so each check covers both
// ways the OpenGL device can process vertices.
constexpr VertexProcessing kBothKinds[] = {VertexProcessing::Gpu, VertexProcessing::Cpu};

// Only Gpu gives "gpu"; any other value reads "cpu". The name goes into failure messages and
// picture names.
const char* NameOf(VertexProcessing v) { return v == VertexProcessing::Gpu ? "gpu" : "cpu"; }

// Only the back buffer size and the window are set; every other present parameter keeps its
// default. The window stays null for tests that only read the back buffer.
gfx::PresentParameters Params(unsigned width, unsigned height, gfx::PresentTarget* window = nullptr) {
  gfx::PresentParameters p;
  p.BackBufferWidth = width;
  p.BackBufferHeight = height;
  p.DeviceWindow = window;
  return p;
}

// Returns whatever Create returns, null included. EXPECT_TRUE records the failure without stopping
// the test, so callers must ASSERT on the result before drawing.
std::unique_ptr<gfx::OpenGLDevice> MakeOpenGL(unsigned width, unsigned height, VertexProcessing v,
                                              gfx::PresentTarget* window = nullptr) {
  auto d = gfx::OpenGLDevice::Create(Params(width, height, window), v);
  EXPECT_TRUE(d) << "no OpenGL 3.3 core context (Mesa's llvmpipe through EGL surfaceless is expected)";
  return d;
}

// A present target that keeps a copy of the last frame it was shown and counts the calls, so tests
// can check what Present handed over and how often.
struct Window final : gfx::PresentTarget {
  void ShowFrame(const gfx::Image& frame) override {
    Frame = frame;
    ++Presents;
  }
  gfx::Image Frame;
  int Presents = 0;
};

// Each shared scene, drawn by the reference device and by both kinds of OpenGL device.
TEST(OpenGLDevice, EverySceneLooksLikeTheReferenceDevicesPicture) {
  // Each scene's reference picture is drawn once and compared with both OpenGL kinds, under a
  // picture name built from the scene and the kind.
  for (const test::DeviceScene& scene : test::DeviceScenes()) {
    auto reference = gfx::ReferenceDevice::Create(Params(scene.Width, scene.Height));
    scene.Draw(*reference);
    for (const VertexProcessing v : kBothKinds) {
      auto d = MakeOpenGL(scene.Width, scene.Height, v);
      ASSERT_TRUE(d);
      scene.Draw(*d);
      EXPECT_TRUE(test::LooksAlike(reference->BackBuffer(), d->BackBuffer(), scene.Name + "_opengl_" + NameOf(v)));
    }
  }
}

// Exact where nothing is left to rounding: sprite texels one to one, and the culling sense.
TEST(OpenGLDevice, SpriteTexelsAndCullingMatchThePixel) {
  for (const char* name : {"sprite", "culling"}) {
    const test::DeviceScene& scene = test::SceneNamed(name);
    auto reference = gfx::ReferenceDevice::Create(Params(scene.Width, scene.Height));
    scene.Draw(*reference);
    for (const VertexProcessing v : kBothKinds) {
      auto d = MakeOpenGL(scene.Width, scene.Height, v);
      ASSERT_TRUE(d);
      scene.Draw(*d);
      // The whole pixel vector is compared exactly, not through LooksAlike, because these two
      // scenes leave nothing to rounding.
      EXPECT_EQ(d->BackBuffer().Pixels, reference->BackBuffer().Pixels) << name << " " << NameOf(v);
    }
  }
}

// Screen quads whose pixel centres fall exactly on texel boundaries (one to one, magnified, minified,
// anywhere on a panel-sized target) pick the texel the reference device picks: every texel has its
// own colour, so a neighbouring row or column shows.
TEST(OpenGLDevice, ScreenQuadsPickTheReferenceTexelOnTexelBoundaries) {
  struct Case {
    int texture_width, texture_height;
    float left, top, width, height;
  };
  // Each case gives the texture size, then the quad's left, top, width and height in pixels on a
  // 640x480 target. For example, 16x16 drawn at 64x64 magnifies each texel four times, 256x256
  // drawn at 200x200 minifies, and 64x32 drawn at 48x24 scales by three quarters.
  const Case cases[] = {
      {32, 32, 0, 0, 32, 32},       {32, 32, 600, 440, 32, 32},   {32, 32, 300, 7, 32, 32},
      {64, 64, 604, 8, 32, 32},     {16, 16, 20, 300, 64, 64},    {256, 256, 220, 140, 200, 200},
      {128, 128, 100, 100, 200, 200}, {64, 32, 3, 441, 48, 24},   {256, 256, 192, 112, 256, 256},
      {50, 50, 515, 215, 50, 50},
  };
  for (const Case& c : cases) {
    gfx::Image texture(c.texture_width, c.texture_height);
    // Each texel holds its x in red and its y in green, fully opaque. Texel (3, 5) is 0xFF030500,
    // so picking a neighbouring row or column changes the colour. Widths and heights stay within
    // 256, so each coordinate fits its byte.
    for (int y = 0; y < c.texture_height; ++y)
      for (int x = 0; x < c.texture_width; ++x)
        texture.At(x, y) = 0xFF000000u | static_cast<std::uint32_t>(x) << 16 | static_cast<std::uint32_t>(y) << 8;
    const float right = c.left + c.width, bottom = c.top + c.height;
    // The corners are listed in strip order: top left, top right, bottom left, bottom right. The
    // last two fields run from 0 to 1 across the quad, so the whole texture is stretched over it.
    const std::vector<test::ScreenVertex> quad = {{c.left, c.top, 0.5f, 1, 0, 0},
                                                  {right, c.top, 0.5f, 1, 1, 0},
                                                  {c.left, bottom, 0.5f, 1, 0, 1},
                                                  {right, bottom, 0.5f, 1, 1, 1}};
    // The same draw runs on every device. The texture is created on the device that draws with it.
    auto draw = [&](gfx::Device& d) {
      d.SetTexture(0, d.CreateTexture(texture));
      d.Clear(gfx::kClearTarget | gfx::kClearZBuffer, 0xFF000000u, 1.0f, 0);
      d.BeginScene();
      d.SetStreamSource(0, test::Upload(d, quad, gfx::kFvfScreen), sizeof(test::ScreenVertex));
      d.SetVertexShader(gfx::kFvfScreen);
      d.DrawPrimitive(gfx::PrimitiveType::TriangleStrip, 0, 2);
      d.EndScene();
    };
    auto reference = gfx::ReferenceDevice::Create(Params(640, 480));
    draw(*reference);
    for (const VertexProcessing v : kBothKinds) {
      auto d = MakeOpenGL(640, 480, v);
      ASSERT_TRUE(d);
      draw(*d);
      const auto& got = d->BackBuffer().Pixels;
      const auto& want = reference->BackBuffer().Pixels;
      // Differing pixels are counted rather than the vectors compared, so a failure reports how
      // many pixels are wrong alongside the case.
      int wrong = 0;
      for (size_t i = 0; i < got.size(); ++i) wrong += got[i] != want[i];
      EXPECT_EQ(wrong, 0) << c.texture_width << "x" << c.texture_height << " at " << c.left << "," << c.top << " size "
                          << c.width << "x" << c.height << " " << NameOf(v);
    }
  }
}

// Each setting of texture stage 0 (operation and arguments, for colour and for alpha, with and
// without the specular add) draws what the reference device draws: a model quad with its own diffuse
// colour and a screen quad, both textured with large texels of different colours and alphas and
// blended over the clear colour, so that taking the wrong argument or half changes whole surfaces.
TEST(OpenGLDevice, EveryTextureStageSettingLooksLikeTheReferenceDevicesPicture) {
  using gfx::TextureStageState;
  // One half of a stage setting, colour or alpha: the operation and its two arguments.
  struct Half {
    std::uint32_t op, arg1, arg2;
  };
  struct Case {
    const char* name;
    Half colour, alpha;
    bool specular;
  };
  constexpr std::uint32_t kTex = gfx::kTaTexture, kDif = gfx::kTaDiffuse;
  const Case cases[] = {
      {"modulate, texture alpha", {gfx::kTopModulate, kTex, kDif}, {gfx::kTopSelectArg1, kTex, kDif}, false},
      {"texture, diffuse alpha", {gfx::kTopSelectArg1, kTex, kDif}, {gfx::kTopSelectArg2, kTex, kDif}, true},
      {"second argument texture", {gfx::kTopSelectArg2, kDif, kTex}, {gfx::kTopModulate, kDif, kTex}, false},
      {"diffuse squared, texture squared", {gfx::kTopModulate, kDif, kDif}, {gfx::kTopModulate, kTex, kTex}, false},
      {"disabled, modulated alpha", {gfx::kTopDisable, kTex, kTex}, {gfx::kTopModulate, kTex, kDif}, true},
      {"diffuse, second argument alpha", {gfx::kTopSelectArg1, kDif, kTex}, {gfx::kTopSelectArg2, kDif, kTex}, false},
  };
  struct ColouredVertex {
    gfx::Vec3 position;
    std::uint32_t diffuse, specular;
    float u, v;
  };
  // Model vertices carry a position, diffuse and specular colours and one texture coordinate pair,
  // matching the field order of ColouredVertex.
  const unsigned fvf = gfx::kFvfXyz | gfx::kFvfDiffuse | gfx::kFvfSpecular | gfx::kFvfTex1;
  // The model quad spans x from -1 to 0 in clip space, the left half of the 96x48 target. Its
  // diffuse alpha is 0x90, so blending shows what the stage computed, and its specular colour only
  // shows in cases that enable it.
  const std::vector<ColouredVertex> model = {{{-1, 1, 0.5f}, 0x90FFA040, 0xFF203040, 0, 0},
                                             {{0, 1, 0.5f}, 0x90FFA040, 0xFF203040, 1, 0},
                                             {{-1, -1, 0.5f}, 0x90FFA040, 0xFF203040, 0, 1},
                                             {{0, -1, 0.5f}, 0x90FFA040, 0xFF203040, 1, 1}};
  // The screen quad covers pixels 48 to 96 across, the right half, so it does not overlap the
  // model quad.
  const std::vector<test::ScreenVertex> screen = {
      {48, 0, 0.5f, 1, 0, 0}, {96, 0, 0.5f, 1, 1, 0}, {48, 48, 0.5f, 1, 0, 1}, {96, 48, 0.5f, 1, 1, 1}};
  gfx::Image texture(2, 2);
  // Four texels of different colour and alpha. Stretched over each 48-pixel quad, every texel
  // covers a large area, so a wrong argument changes whole surfaces.
  texture.Pixels = {0xE030C0F0, 0x60F04020, 0xFF8080FF, 0x4020F080};
  for (const Case& c : cases) {
    auto draw = [&](gfx::Device& d) {
      d.SetTexture(0, d.CreateTexture(texture));
      // Lighting is off so the diffuse colour reaches the stage as given. With no culling, the
      // strip's winding does not matter. Source-alpha blending over the clear colour makes the
      // alpha half's result visible.
      d.SetRenderState(gfx::RenderState::Lighting, 0);
      d.SetRenderState(gfx::RenderState::CullMode, gfx::kCullNone);
      d.SetRenderState(gfx::RenderState::SpecularEnable, c.specular ? 1 : 0);
      d.SetRenderState(gfx::RenderState::AlphaBlendEnable, 1);
      d.SetRenderState(gfx::RenderState::SrcBlend, gfx::kBlendSrcAlpha);
      d.SetRenderState(gfx::RenderState::DestBlend, gfx::kBlendInvSrcAlpha);
      d.SetTextureStageState(0, TextureStageState::ColorOp, c.colour.op);
      d.SetTextureStageState(0, TextureStageState::ColorArg1, c.colour.arg1);
      d.SetTextureStageState(0, TextureStageState::ColorArg2, c.colour.arg2);
      d.SetTextureStageState(0, TextureStageState::AlphaOp, c.alpha.op);
      d.SetTextureStageState(0, TextureStageState::AlphaArg1, c.alpha.arg1);
      d.SetTextureStageState(0, TextureStageState::AlphaArg2, c.alpha.arg2);
      d.Clear(gfx::kClearTarget | gfx::kClearZBuffer, test::kSceneClear, 1.0f, 0);
      d.BeginScene();
      d.SetStreamSource(0, test::Upload(d, model, fvf), sizeof(ColouredVertex));
      d.SetVertexShader(fvf);
      d.DrawPrimitive(gfx::PrimitiveType::TriangleStrip, 0, 2);
      d.SetStreamSource(0, test::Upload(d, screen, gfx::kFvfScreen), sizeof(test::ScreenVertex));
      d.SetVertexShader(gfx::kFvfScreen);
      d.DrawPrimitive(gfx::PrimitiveType::TriangleStrip, 0, 2);
      d.EndScene();
    };
    auto reference = gfx::ReferenceDevice::Create(Params(96, 48));
    // New devices are made for each case, so no stage state carries over from the case before.
    auto gpu = MakeOpenGL(96, 48, VertexProcessing::Gpu), cpu = MakeOpenGL(96, 48, VertexProcessing::Cpu);
    ASSERT_TRUE(gpu && cpu);
    for (gfx::Device* d : {static_cast<gfx::Device*>(reference.get()), static_cast<gfx::Device*>(gpu.get()),
                           static_cast<gfx::Device*>(cpu.get())})
      draw(*d);
    // The picture name is the same for every case; the case name goes into the failure message
    // instead.
    EXPECT_TRUE(test::LooksAlike(reference->BackBuffer(), gpu->BackBuffer(), "stage_gpu")) << c.name;
    EXPECT_TRUE(test::LooksAlike(reference->BackBuffer(), cpu->BackBuffer(), "stage_cpu")) << c.name;
  }
}

TEST(OpenGLDevice, HostileDrawCallsAreRefusedOrHarmless) {
  for (const VertexProcessing v : kBothKinds) {
    auto d = MakeOpenGL(32, 32, v);
    ASSERT_TRUE(d);
    test::ExpectHostileDrawsRefused(*d);
  }
}

// The model's buffers are locked and rewritten every frame: each draw shows the latest contents.
TEST(OpenGLDevice, ABufferRewrittenInPlaceDrawsItsNewContents) {
  for (const VertexProcessing v : kBothKinds) {
    auto d = MakeOpenGL(64, 32, v);
    ASSERT_TRUE(d);
    // A 16-pixel-wide strip, the full 32 pixels tall, whose x fields are rewritten every frame
    // before it is drawn.
    auto buffer = test::Upload(*d, std::vector<test::ScreenVertex>{{0, 0, 0.5f, 1, 0, 0}, {16, 0, 0.5f, 1, 0, 0},
                                                                   {0, 32, 0.5f, 1, 0, 0}, {16, 32, 0.5f, 1, 0, 0}},
                               gfx::kFvfScreen);
    d->SetStreamSource(0, buffer, sizeof(test::ScreenVertex));
    d->SetVertexShader(gfx::kFvfScreen);
    for (int frame = 0; frame < 3; ++frame) {
      auto* quad = reinterpret_cast<test::ScreenVertex*>(buffer->Lock(0, 0));
      // Frame f moves the quad to x from 20f to 20f + 16. The odd-numbered corners, the right
      // ones, get the extra 16, so frame 2 covers columns 40 to 55.
      for (int i = 0; i < 4; ++i) quad[i].x = static_cast<float>(frame * 20 + (i % 2) * 16);
      buffer->Unlock();
      d->Clear(gfx::kClearTarget | gfx::kClearZBuffer, 0xFF000000u, 1.0f, 0);
      d->BeginScene();
      EXPECT_TRUE(d->DrawPrimitive(gfx::PrimitiveType::TriangleStrip, 0, 2));
      d->EndScene();
      // All of row 10 is checked. Only columns inside this frame's quad may be white, so drawing
      // from an earlier frame's contents would show up as wrong columns.
      for (int x = 0; x < 64; ++x) {
        const bool inside = x >= frame * 20 && x < frame * 20 + 16;
        ASSERT_EQ(d->BackBuffer().At(x, 10), inside ? 0xFFFFFFFFu : 0xFF000000u) << NameOf(v) << frame << "," << x;
      }
    }
  }
}

TEST(OpenGLDevice, PresentHandsTheWindowTheBackBuffer) {
  Window window;
  auto d = MakeOpenGL(64, 64, VertexProcessing::Gpu, &window);
  ASSERT_TRUE(d);
  // PresentsToWindow is false even though a window was given. The frame still reaches the window
  // through ShowFrame, which is checked by the call count and the pixels.
  EXPECT_FALSE(d->PresentsToWindow());
  test::SceneNamed("depth").Draw(*d);
  ASSERT_TRUE(d->Present());
  EXPECT_EQ(window.Presents, 1);
  EXPECT_EQ(window.Frame.Pixels, d->BackBuffer().Pixels);
  // A scene begun and not ended makes Present fail.
  d->BeginScene();
  EXPECT_FALSE(d->Present());  // not inside a scene
}

// A lost context fails Present; Reset with the same parameters makes a new one, and the resources
// made before are drawn from their kept contents.
TEST(OpenGLDevice, ALostContextFailsPresentUntilResetRestoresIt) {
  Window window;
  auto d = MakeOpenGL(64, 64, VertexProcessing::Gpu, &window);
  ASSERT_TRUE(d);
  // Kept so that Reset gets exactly the parameters the device was made with.
  const gfx::PresentParameters params = Params(64, 64, &window);
  auto texture = d->CreateTexture(test::Solid(1, 1, 0xFF00FF00));
  auto quad = test::Upload(*d, std::vector<test::ScreenVertex>{{0, 0, 0.5f, 1, 0, 0}, {64, 0, 0.5f, 1, 0, 0},
                                                               {0, 64, 0.5f, 1, 0, 0}, {64, 64, 0.5f, 1, 0, 0}},
                           gfx::kFvfScreen);
  auto draw = [&] {
    d->Clear(gfx::kClearTarget | gfx::kClearZBuffer, 0xFF000000u, 1.0f, 0);
    d->BeginScene();
    d->SetTexture(0, texture);
    d->SetStreamSource(0, quad, sizeof(test::ScreenVertex));
    d->SetVertexShader(gfx::kFvfScreen);
    d->DrawPrimitive(gfx::PrimitiveType::TriangleStrip, 0, 2);
    d->EndScene();
  };
  draw();
  ASSERT_TRUE(d->Present());
  // After the loss, drawing still runs, but Present fails every time until a Reset succeeds.
  d->LoseContext();
  draw();
  EXPECT_FALSE(d->Present());
  EXPECT_FALSE(d->Present());
  // Reset with a different size is refused, and the device stays lost until Reset is called with
  // the matching parameters.
  EXPECT_FALSE(d->Reset(Params(32, 32, &window)));  // other parameters are refused
  ASSERT_TRUE(d->Reset(params));
  draw();
  ASSERT_TRUE(d->Present());
  // The count is 2: the Presents that failed while the context was lost never reached the window.
  EXPECT_EQ(window.Presents, 2);
  // The centre pixel is green, the colour of the texture created before the loss.
  EXPECT_EQ(window.Frame.At(32, 32), 0xFF00FF00u);
}

TEST(OpenGLDevice, AShaderThatDoesNotCompileOrAnEmptyBackBufferIsAFailedTry) {
  // A broken vertex shader is tried with GPU processing and a broken fragment shader with CPU
  // processing. Each pairs DefaultShaders(true) or (false) with the matching kind.
  gfx::opengl::ShaderSources broken = gfx::opengl::DefaultShaders(true);
  broken.Vertex += "\nthis does not compile";
  EXPECT_FALSE(gfx::OpenGLDevice::Create(Params(64, 64), VertexProcessing::Gpu, &broken));
  broken = gfx::opengl::DefaultShaders(false);
  broken.Fragment = "#version 330 core\nvoid main() { undefined(); }\n";
  EXPECT_FALSE(gfx::OpenGLDevice::Create(Params(64, 64), VertexProcessing::Cpu, &broken));
  // A zero width and a height of 9000 are both refused at creation.
  EXPECT_FALSE(gfx::OpenGLDevice::Create(Params(0, 64), VertexProcessing::Gpu));
  EXPECT_FALSE(gfx::OpenGLDevice::Create(Params(64, 9000), VertexProcessing::Gpu));
  // A failed try leaves nothing behind that keeps the next from working.
  EXPECT_TRUE(MakeOpenGL(64, 64, VertexProcessing::Gpu));
}

// The driver's answer to each try of the set-up: OpenGL with the vertex processing asked for, the
// reference device for the third, and no hardware device where OpenGL is not allowed.
TEST(OpenGLDevice, TheDriverMakesTheDeviceEachTryAsksFor) {
  // On a software OpenGL (the test machines' Mesa) the hardware-only driver makes no OpenGL device.
  const auto probe = gfx::OpenGLDevice::Create(Params(8, 8), VertexProcessing::Gpu);
  ASSERT_TRUE(probe);
  // The probe context's renderer name decides whether OpenGLUse::Hardware should make a device on
  // this machine.
  const bool hardware = !gfx::IsSoftwareRenderer(probe->Renderer());
  const char* const gpu = "OpenGL, vertex processing on the GPU";
  const char* const cpu = "OpenGL, vertex processing on the CPU";
  using gfx::OpenGLUse;
  struct Case {
    OpenGLUse opengl;
    gfx::DeviceType type;
    unsigned behaviour;
    const char* made;  // nullptr: none
  };
  // Across these cases, the Reference type always gives the reference device, a behaviour of 0
  // gives no device, and OpenGLUse::None never gives an OpenGL device.
  const Case cases[] = {
      {OpenGLUse::Any, gfx::DeviceType::Hardware, gfx::kCreateHardwareVertexProcessing, gpu},
      {OpenGLUse::Any, gfx::DeviceType::Hardware, gfx::kCreateSoftwareVertexProcessing, cpu},
      {OpenGLUse::Any, gfx::DeviceType::Reference, gfx::kCreateSoftwareVertexProcessing, "reference"},
      {OpenGLUse::Any, gfx::DeviceType::Hardware, 0, nullptr},
      {OpenGLUse::Hardware, gfx::DeviceType::Hardware, gfx::kCreateHardwareVertexProcessing, hardware ? gpu : nullptr},
      {OpenGLUse::Hardware, gfx::DeviceType::Hardware, gfx::kCreateSoftwareVertexProcessing, hardware ? cpu : nullptr},
      {OpenGLUse::Hardware, gfx::DeviceType::Reference, gfx::kCreateSoftwareVertexProcessing, "reference"},
      {OpenGLUse::None, gfx::DeviceType::Hardware, gfx::kCreateHardwareVertexProcessing, nullptr},
      {OpenGLUse::None, gfx::DeviceType::Hardware, gfx::kCreateSoftwareVertexProcessing, nullptr},
      {OpenGLUse::None, gfx::DeviceType::Reference, gfx::kCreateSoftwareVertexProcessing, "reference"},
  };
  for (const Case& c : cases) {
    auto driver = gfx::CreateDriver(gfx::kDriverVersion, c.opengl);
    ASSERT_TRUE(driver);
    auto device = driver->CreateDevice(0, c.type, nullptr, c.behaviour, Params(64, 48));
    // Whether a device exists is asserted first; only an existing device has its description
    // checked.
    ASSERT_EQ(device != nullptr, c.made != nullptr) << static_cast<int>(c.opengl) << " " << c.behaviour;
    if (device) {
      EXPECT_STREQ(gfx::DescribeDevice(*device), c.made);
    }
  }
}

TEST(OpenGLDevice, SoftwareRenderersAreToldFromHardwareByName) {
  // cpu_vertices: the renderer on which vertex work on the CPU is the faster form.
  const struct {
    const char* renderer;
    bool software, cpu_vertices;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.7, 256 bits)", true, false},
      {"ANGLE (Mesa/X.org, llvmpipe (LLVM 15.0.6 256 bits), OpenGL ES 3.2)", true, false},
      {"softpipe", true, false},
      {"Software Rasterizer", true, false},
      {"Mesa X11 swrast", true, false},
      {"Google SwiftShader", true, true},
      {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)", true, true},
      {"GDI Generic", true, false},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false, false},
      {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.7, DRM 3.49)", false, false},
      {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false, false},
      {"virgl (llvmpipe)", true, false},
      {"", false, false},
  };
  // Both answers come from the renderer string alone. A software rasterizer behind a translation
  // layer still counts as software, and the empty string counts as neither software nor preferring
  // CPU vertices.
  for (const auto& c : cases) {
    EXPECT_EQ(gfx::IsSoftwareRenderer(c.renderer), c.software) << c.renderer;
    EXPECT_EQ(gfx::PrefersCpuVertices(c.renderer), c.cpu_vertices) << c.renderer;
  }
}

}  // namespace
