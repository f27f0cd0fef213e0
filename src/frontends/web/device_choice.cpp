#include "frontends/web/device_choice.h"

#include <memory>
#include <utility>

#include "platform/gfx/driver/driver.h"

namespace web {

namespace {

// The system's driver without the first try: no device with vertex processing on the GPU.
class CpuVerticesDriver final : public gfx::Driver {
 public:
  explicit CpuVerticesDriver(std::unique_ptr<gfx::Driver> driver) : driver_(std::move(driver)) {}
  bool GetAdapterDisplayMode(unsigned adapter, gfx::DisplayMode& mode) override {
    return driver_->GetAdapterDisplayMode(adapter, mode);
  }
  std::unique_ptr<gfx::Device> CreateDevice(unsigned adapter, gfx::DeviceType type, gfx::PresentTarget* focus_window,
                                            unsigned behavior_flags, const gfx::PresentParameters& params) override {
    if (type == gfx::DeviceType::Hardware && (behavior_flags & gfx::kCreateHardwareVertexProcessing) != 0)
      return nullptr;
    return driver_->CreateDevice(adapter, type, focus_window, behavior_flags, params);
  }

 private:
  std::unique_ptr<gfx::Driver> driver_;
};

}  // namespace

DeviceChoice ParseDeviceChoice(std::string_view name) {
  if (name == "reference") return DeviceChoice::Reference;
  if (name == "webgl-cpu") return DeviceChoice::WebGLCpuVertices;
  return DeviceChoice::Graded;
}

session::HeadlessOptions OptionsFor(DeviceChoice choice) {
  session::HeadlessOptions options;
  // A software WebGL (SwiftShader, llvmpipe under the browser) is taken too: it draws straight into
  // the canvas, which the reference device cannot.
  options.OpenGL = choice != DeviceChoice::Reference;
  if (choice == DeviceChoice::WebGLCpuVertices) {
    options.CreateDriver = [](unsigned version) -> std::unique_ptr<gfx::Driver> {
      std::unique_ptr<gfx::Driver> driver = gfx::CreateDriver(version, gfx::OpenGLUse::Any);
      if (!driver) return nullptr;
      return std::make_unique<CpuVerticesDriver>(std::move(driver));
    };
  }
  return options;
}

}  // namespace web
