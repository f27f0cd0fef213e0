#include "render/device_setup.h"

#include <array>

#include "platform/gfx/driver/driver.h"
#include "state/viewer_context.h"

namespace {

struct DeviceTry {
  gfx::DeviceType Type;
  unsigned Behavior;
};
constexpr std::array<DeviceTry, 3> kDeviceTries = {{
    {gfx::DeviceType::Hardware, gfx::kCreateHardwareVertexProcessing},
    {gfx::DeviceType::Hardware, gfx::kCreateSoftwareVertexProcessing},
    {gfx::DeviceType::Reference, gfx::kCreateSoftwareVertexProcessing},
}};

bool Fail(ViewerContext& context, const char* text) {
  context.Application.MessageBox(text, "Error", ui::kMbOk | ui::kMbIconError);
  return false;
}

}  // namespace

bool SetupDevice(ViewerContext& context) {
  ViewerState& s = context.State;
  const MainWindowParts& window = context.Window;
  const DriverFactory& create_driver = context.CreateDriver;
  s.Direct3D = create_driver ? create_driver(gfx::kDriverVersion) : nullptr;
  if (!s.Direct3D) return Fail(context, "Direct3Dの作成に失敗しました");

  gfx::DisplayMode mode;
  if (!s.Direct3D->GetAdapterDisplayMode(0, mode)) return Fail(context, "画面モードの取得に失敗しました");

  gfx::PresentParameters& p = s.PresentParams;
  p = gfx::PresentParameters{};
  p.BackBufferWidth = static_cast<unsigned>(window.Panel.Width);
  p.BackBufferHeight = static_cast<unsigned>(window.Panel.Height);
  p.BackBufferFormat = mode.PixelFormat;
  p.BackBufferCount = 1;
  p.MultiSampleType = 0;
  p.Swap = gfx::SwapEffect::Discard;
  p.DeviceWindow = &window.PresentTarget;
  p.Windowed = true;
  p.EnableAutoDepthStencil = true;
  p.AutoDepthStencilFormat = gfx::Format::D16;

  for (const DeviceTry& attempt : kDeviceTries) {
    s.Device = s.Direct3D->CreateDevice(0, attempt.Type, &window.PresentTarget, attempt.Behavior, p);
    if (s.Device) return true;
  }
  return Fail(context, "Direct3Dデバイスの生成に失敗しました");
}

void ReleaseDevice(ViewerContext& context) {
  context.State.Device.reset();
  context.State.Direct3D.reset();
}
