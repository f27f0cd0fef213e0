#pragma once
// The driver of this system: hardware devices where OpenGL can make them, the reference device always.
#include <memory>

#include "platform/gfx/device.h"

namespace gfx {

inline constexpr unsigned kDriverVersion = 220;

// Which OpenGL devices a driver makes for hardware device types.
enum class OpenGLUse {
  None,      // none: only the reference device (the headless tool's default: pictures without a GPU)
  Hardware,  // only where a GPU draws; a software renderer (llvmpipe, SwiftShader, ...) is no hardware
  Any,       // whatever OpenGL there is
};

// Hardware, or Any where the environment variable KORVEL_ALLOW_SOFTWARE_GL is 1 (to compare the
// viewer on a software OpenGL with the reference device).
OpenGLUse DefaultOpenGLUse();

// Nothing when the version is not the one this layer implements.
std::unique_ptr<Driver> CreateDriver(unsigned version, OpenGLUse opengl = DefaultOpenGLUse());

// Which device this is, for a log line: "OpenGL, vertex processing on the GPU", "... on the CPU" or
// "reference" ("WebGL 2, ..." in the browser page).
const char* DescribeDevice(const Device& device);

}  // namespace gfx
