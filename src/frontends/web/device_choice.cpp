#include "frontends/web/device_choice.h"

#include <memory>
#include <utility>

#include "platform/gfx/driver/driver.h"
#include "platform/gfx/opengl/opengl_device.h"
#include "platform/gfx/opengl/webgl_context.h"

namespace web {

namespace {

// The system's driver without the first try (no device with vertex processing on the GPU), always or
// only where the page's renderer draws faster with the vertex work on the CPU.
class CpuVerticesDriver final : public gfx::Driver {
 public:
  CpuVerticesDriver(std::unique_ptr<gfx::Driver> driver, bool always) : driver_(std::move(driver)), always_(always) {}
  bool GetAdapterDisplayMode(unsigned adapter, gfx::DisplayMode& mode) override {
    return driver_->GetAdapterDisplayMode(adapter, mode);
  }
  std::unique_ptr<gfx::Device> CreateDevice(unsigned adapter, gfx::DeviceType type, gfx::PresentTarget* focus_window,
                                            unsigned behavior_flags, const gfx::PresentParameters& params) override {
    if (type == gfx::DeviceType::Hardware && (behavior_flags & gfx::kCreateHardwareVertexProcessing) != 0 &&
        (always_ || gfx::PrefersCpuVertices(gfx::opengl::WebGLContext::RendererName())))
      return nullptr;
    return driver_->CreateDevice(adapter, type, focus_window, behavior_flags, params);
  }

 private:
  std::unique_ptr<gfx::Driver> driver_;
  bool always_;
};

}  // namespace

DeviceChoice ParseDeviceChoice(std::string_view name) {
  if (name == "reference") return DeviceChoice::Reference;
  if (name == "webgl-gpu") return DeviceChoice::WebGLGpuVertices;
  if (name == "webgl-cpu") return DeviceChoice::WebGLCpuVertices;
  return DeviceChoice::Graded;
}

session::HeadlessOptions OptionsFor(DeviceChoice choice) {
  session::HeadlessOptions options;
  // A software WebGL (SwiftShader, llvmpipe under the browser) is taken too: it draws straight into
  // the canvas, which the reference device cannot.
  options.OpenGL = choice != DeviceChoice::Reference;
  if (choice == DeviceChoice::WebGLCpuVertices || choice == DeviceChoice::Graded) {
    const bool always = choice == DeviceChoice::WebGLCpuVertices;
    options.CreateDriver = [always](unsigned version) -> std::unique_ptr<gfx::Driver> {
      std::unique_ptr<gfx::Driver> driver = gfx::CreateDriver(version, gfx::OpenGLUse::Any);
      if (!driver) return nullptr;
      return std::make_unique<CpuVerticesDriver>(std::move(driver), always);
    };
  }
  return options;
}

}  // namespace web
