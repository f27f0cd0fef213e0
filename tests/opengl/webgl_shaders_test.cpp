// The browser page's shaders are OpenGL ES 3.0 shaders (WebGL 2): compiled here on Mesa's OpenGL ES
// through EGL, so that a shader the browser would refuse fails without a browser.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <gtest/gtest.h>

#include <iterator>

#include "platform/gfx/opengl/program.h"
#include "platform/gfx/opengl/shaders.h"

namespace {

TEST(WebGLShaders, EveryFormAndPixelStageCompilesAndLinksAsOpenGLES3) {
  EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  EGLint major = 0, minor = 0;
  ASSERT_TRUE(display != EGL_NO_DISPLAY && eglInitialize(display, &major, &minor));
  const EGLint config_attributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, 0, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  ASSERT_TRUE(eglChooseConfig(display, config_attributes, &config, 1, &count) && count == 1);
  ASSERT_TRUE(eglBindAPI(EGL_OPENGL_ES_API));
  const EGLint context_attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, context_attributes);
  ASSERT_NE(context, EGL_NO_CONTEXT);
  ASSERT_TRUE(eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context));
  using gfx::opengl::StageResult;
  using gfx::opengl::TexelSource;
  // Every texel source and every stage result, each in the colour and the alpha half.
  constexpr StageResult kResults[] = {StageResult::Diffuse,           StageResult::Texel,
                                      StageResult::DiffuseTimesDiffuse, StageResult::DiffuseTimesTexel,
                                      StageResult::TexelTimesDiffuse, StageResult::TexelTimesTexel};
  for (const bool lit : {true, false})
    for (const TexelSource texel : {TexelSource::None, TexelSource::Sampled, TexelSource::Screen})
      for (std::size_t i = 0; i < std::size(kResults); ++i) {
        const gfx::opengl::PixelStage pixels{texel, kResults[i], kResults[std::size(kResults) - 1 - i], i % 2 == 1};
        EXPECT_TRUE(gfx::opengl::Program::Build(gfx::opengl::DefaultShaders(lit, true, pixels)))
            << "lighting " << lit << ", texel " << static_cast<int>(texel) << ", colour " << i;
      }
  // The forms that draw into the canvas itself, its rows bottom to top.
  for (const bool lit : {true, false})
    EXPECT_TRUE(gfx::opengl::Program::Build(gfx::opengl::DefaultShaders(lit, true, {}, true))) << "rows up, lighting " << lit;
  // The desktop's shaders are no ES shaders: the compiler here tells the two apart.
  EXPECT_FALSE(gfx::opengl::Program::Build(gfx::opengl::DefaultShaders(true, false)));
  eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(display, context);
  eglBindAPI(EGL_OPENGL_API);
}

}  // namespace
