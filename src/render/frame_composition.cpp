#include "render/frame_composition.h"

#include <array>
#include <cmath>

#include "state/viewer_context.h"
#include "navigation/button_bar.h"
#include "platform/ui/format.h"
#include "render/projection.h"

namespace {

using gfx::RenderState;

constexpr float kLogoX = 120.0f, kLogoY = 390.0f;

bool Finite(const gfx::Matrix& m) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (!std::isfinite(m[i][j])) return false;
  return true;
}

bool Parallel(const gfx::Vec3& a, const gfx::Vec3& b) {
  return !(gfx::Length(gfx::Cross(a, b)) > 1e-6f * gfx::Length(a) * gfx::Length(b));
}

// The look-at view from Eye to LookAt. An eye on its target (a distance of 0) still has the camera's
// direction: it looks from the target along yaw and pitch. Straight up or down, the screen's top is the
// horizontal yaw direction. Values that are not finite keep the last good view.
const gfx::Matrix& View(ViewerState& s) {
  gfx::Vec3 forward = s.LookAt - s.Eye;
  gfx::Vec3 target = s.LookAt;
  if (!(gfx::Length(forward) > 1e-6f)) {
    const double yaw = s.Yaw, pitch = s.Pitch;
    forward = {static_cast<float>(std::sin(yaw) * std::cos(pitch)), static_cast<float>(-std::sin(pitch)),
               static_cast<float>(std::cos(yaw) * std::cos(pitch))};
    target = s.Eye + forward;
  }
  gfx::Vec3 up{0, 1, 0};
  if (Parallel(up, forward)) {
    const float toward = forward.y < 0 ? 1.0f : -1.0f;
    up = {toward * std::sin(s.Yaw), 0.0f, toward * std::cos(s.Yaw)};
  }
  const float length = gfx::Length(forward);
  if (length > 0 && std::isfinite(length) && !Parallel(up, forward)) {
    const gfx::Matrix view = gfx::MatrixLookAtLH(s.Eye, target, up);
    if (Finite(view)) s.LastValidView = view;
  }
  return s.LastValidView;
}

std::array<gfx::Vec3, 4> ControlPoints(const SceneEnvironment& e) {
  return {{{e.CP0X, e.CP0Y, e.CP0Z}, {e.CP1X, e.CP1Y, e.CP1Z}, {e.CP2X, e.CP2Y, e.CP2Z}, {e.CP3X, e.CP3Y, e.CP3Z}}};
}

// Markers in the debug view, the mosaic on point 0, the hover test on points 1 to 3. A point that does
// not project onto the screen is skipped for this frame; for the hover test it counts as far away, so
// no press can grab a point nobody sees.
void ComposeControlPoints(ViewerContext& context, gfx::Device& d) {
  ViewerState& s = context.State;
  const auto points = ControlPoints(context.Environment);
  for (int i = 0; i < 4; ++i) {
    const gfx::Vec3 p = points[static_cast<size_t>(i)];
    s.ControlMesh->SetWorld(d, gfx::MatrixTranslation(p.x, p.y, p.z));
    if (s.Debug) {
      s.ControlMesh->Draw(d, s.MultiTexture, s.MultiPassCount);
      continue;
    }
    const std::optional<ScreenPoint> screen = ProjectWorldOrigin(d);
    if (!screen) {
      if (i != 0) s.HoverActive = false;
      continue;
    }
    const float sx = static_cast<float>(screen->X), sy = static_cast<float>(screen->Y);
    if (i == 0) {
      s.MosaicSprite->CenterAt(s.SpriteMoveQuad, sx, sy);
      s.MosaicSprite->Draw(d);
      continue;
    }
    const double dx = static_cast<double>(screen->X) - s.MouseX, dy = static_cast<double>(screen->Y) - s.MouseY;
    const int distance = gfx::TruncToInt(std::sqrt(dx * dx + dy * dy));
    if (distance >= kHoverRadius) {
      s.HoverActive = false;
      continue;
    }
    if (s.Grabbing || s.Dragging) continue;
    s.CursorSprite->CenterAt(s.SpriteMoveQuad, sx, sy);
    s.CursorSprite->Draw(d);
    s.HoverPoint = i;
    context.Window.HoverLabel.Caption = ui::Format("%d", context.Environment.MotionSelect[1][static_cast<size_t>(i)]);
    s.HoverActive = true;
    return;
  }
}

// The live camera in the editor's labels, with the precision its capture buttons copy.
void WriteCameraReadouts(ViewerContext& context) {
  if (!context.Editor) return;
  const ViewerState& s = context.State;
  EditorParts& editor = *context.Editor;
  auto put = [](ui::Label& label, float value) { label.Caption = ui::Format("%.3f", static_cast<double>(value)); };
  put(editor.CX, s.LookAt.x);
  put(editor.CY, s.LookAt.y);
  put(editor.CZ, s.LookAt.z);
  put(editor.LPitch, s.Pitch);
  put(editor.LYaw, s.Yaw);
  put(editor.LDist, s.Dist);
}

}  // namespace

void ComposeFrame(ViewerContext& context) {
  ViewerState& s = context.State;
  gfx::Device& d = *s.Device;

  d.SetTransform(gfx::TransformType::View, View(s));
  const gfx::Matrix world = gfx::MatrixRotationY(0.0f);
  d.SetTransform(gfx::TransformType::World, world);
  d.SetRenderState(RenderState::DitherEnable, 1);
  d.SetRenderState(RenderState::Lighting, 1);
  d.SetRenderState(RenderState::ZEnable, 1);
  d.SetRenderState(RenderState::CullMode, gfx::kCullCounterClockwise);

  if (s.RenderBack) s.BackgroundMesh->Draw(d, s.MultiTexture, s.MultiPassCount);

  d.SetRenderState(RenderState::AlphaBlendEnable, 1);
  d.SetRenderState(RenderState::SrcBlend, gfx::kBlendSrcAlpha);
  d.SetRenderState(RenderState::DestBlend, gfx::kBlendInvSrcAlpha);
  d.SetRenderState(RenderState::SpecularEnable, 1);

  s.ModelMesh->SetWorld(d, gfx::MatrixMultiply(world, gfx::MatrixTranslation(0.0f, 0.0f, 0.0f)));
  if (s.Modify && !s.MorphHalted) {
    MorphInputs morph = context.MorphContext();
    s.ModelMesh->Morph(morph);
  }
  s.ModelMesh->Draw(d, s.MultiTexture, s.MultiPassCount);

  if (s.Debug) {
    s.CenterMesh->SetWorld(d, gfx::MatrixTranslation(s.LookAt.x, s.LookAt.y, s.LookAt.z));
    s.CenterMesh->Draw(d, s.MultiTexture, s.MultiPassCount);
    WriteCameraReadouts(context);
  }

  UpdateButtonBar(context);

  if (s.Demo) {
    s.LogoSprite->CenterAt(s.SpriteMoveQuad, kLogoX, kLogoY);
    s.LogoSprite->Draw(d);
  }

  ComposeControlPoints(context, d);
}
