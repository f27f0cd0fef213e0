/*
 * Builds this system's Driver, which has a single adapter, 0, with a fixed 32-bit display mode.
 * Its CreateDevice gives the reference device for the reference type; for other types it gives an
 * OpenGL device chosen by the vertex-processing flag and then filtered by the OpenGLUse setting.
 * CreateDriver checks the version before making the driver, DefaultOpenGLUse reads an environment
 * variable, and DescribeDevice tells the two device kinds apart by a dynamic cast. In a build
 * without OpenGL, every non-reference request yields nothing.
 */
#include "platform/gfx/driver/driver.h"

#include <cstdlib>
#include <string_view>

#include "platform/gfx/reference/reference_device.h"
// KORVEL_OPENGL is 0 in a build without the OpenGL device: there only the reference device is made.
#if KORVEL_OPENGL
#include "platform/gfx/opengl/opengl_device.h"
#endif

namespace gfx {

namespace {

class SystemDriver final : public Driver {
 public:
  explicit SystemDriver(OpenGLUse opengl) : opengl_(opengl) {}

  bool GetAdapterDisplayMode(unsigned adapter, DisplayMode& mode) override {
    if (adapter != 0) return false;
    // The pictures are composed in 32-bit colour whatever the desktop uses.
    mode = DisplayMode{1920, 1080, 60, Format::X8R8G8B8};
    return true;
  }

  std::unique_ptr<Device> CreateDevice(unsigned adapter, DeviceType type, PresentTarget* focus_window,
                                       unsigned behavior_flags, const PresentParameters& params) override {
    (void)focus_window;  // the device presents into params.DeviceWindow
    if (adapter != 0) return nullptr;
    // The reference type ignores opengl_ and the behavior flags, so even a driver made with
    // OpenGLUse::None still makes reference devices.
    if (type == DeviceType::Reference) return ReferenceDevice::Create(params);
#if KORVEL_OPENGL
    if (opengl_ == OpenGLUse::None) return nullptr;
    std::unique_ptr<OpenGLDevice> device;
    // The hardware flag is tested first, so when both flags are set the GPU path wins; with
    // neither flag set, device stays empty and nullptr is returned.
    if (behavior_flags & kCreateHardwareVertexProcessing) {
      device = OpenGLDevice::Create(params, VertexProcessing::Gpu);
    } else if (behavior_flags & kCreateSoftwareVertexProcessing) {
      device = OpenGLDevice::Create(params, VertexProcessing::Cpu);
    }
    // Under Hardware, a device whose renderer counts as software is dropped on return and the
    // caller gets nothing; under Any it is kept.
    if (device && opengl_ == OpenGLUse::Hardware && IsSoftwareRenderer(device->Renderer())) return nullptr;
    return device;
#else
    (void)behavior_flags;
    return nullptr;
#endif
  }

 private:
  [[maybe_unused]] OpenGLUse opengl_;  // unread in a build without OpenGL
};

}  // namespace

OpenGLUse DefaultOpenGLUse() {
  const char* allow = std::getenv("KORVEL_ALLOW_SOFTWARE_GL");
  // Only the exact string "1" selects Any; "true", "01" or an empty value give Hardware.
  return allow != nullptr && std::string_view(allow) == "1" ? OpenGLUse::Any : OpenGLUse::Hardware;
}

std::unique_ptr<Driver> CreateDriver(unsigned version, OpenGLUse opengl) {
  // For example, version 219 gives nullptr; only kDriverVersion (220) makes a driver.
  if (version != kDriverVersion) return nullptr;
  return std::make_unique<SystemDriver>(opengl);
}

const char* DescribeDevice(const Device& device) {
#if KORVEL_OPENGL
  // Any device that is not an OpenGLDevice falls through to "reference".
  if (const auto* opengl = dynamic_cast<const OpenGLDevice*>(&device)) {
#if defined(__EMSCRIPTEN__)
    return opengl->Vertices() == VertexProcessing::Gpu ? "WebGL 2, vertex processing on the GPU"
                                                       : "WebGL 2, vertex processing on the CPU";
#else
    return opengl->Vertices() == VertexProcessing::Gpu ? "OpenGL, vertex processing on the GPU"
                                                       : "OpenGL, vertex processing on the CPU";
#endif
  }
#else
  (void)device;
#endif
  return "reference";
}

}  // namespace gfx
