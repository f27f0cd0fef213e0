/*
 * Builds and runs the viewer's main window. The constructor lays out the components, binds each
 * event to its handler, registers the components, and creates the empty sprites, meshes and motion
 * objects in the shared ViewerState. FormCreate sets up the device and shared resources through
 * Init. ApplicationIdle then draws a frame on each pass, measures the frame rate and drives the
 * demo camera. Menu handlers flip ViewerState flags and refresh the status bar, and every call
 * into the logic goes through Context(), which first refreshes the editor pointer.
 */
#include "app/Unit1.h"

#include <cmath>

#include "app/Unit2.h"
#include "app/viewer.h"
#include "environment/scene_folder.h"
#include "navigation/camera.h"
#include "navigation/input.h"
#include "navigation/scene_loader.h"
#include "platform/os/file.h"
#include "platform/os/path.h"
#include "platform/ui/format.h"
#include "render/device_setup.h"
#include "render/frame_composition.h"
#include "render/shared_resources.h"
#include "tools/key_shape_export.h"

namespace {
constexpr gfx::Color kClearColor = 0xFF505064;
// A frame-rate figure is taken once this many frames have passed since the last one.
constexpr std::uint32_t kFpsFrames = 20;
constexpr float kDemoTurnRate = 3.0f;    // the demo camera turns FrameTime / 3 radians per pass
constexpr float kDemoSceneYaw = 10.0f;   // the demo moves to the next group past this yaw
constexpr float kFullTurn = 6.28f;
// The demo groups cycle 1, 2, 3, 1, which gives scenes 10, 20 and 30.
constexpr int kDemoGroups = 3;
}  // namespace

// context_ holds references to the state and to the components, which are declared before it, so
// they exist when it is built. Its editor starts null and is filled in by Context().
TForm1::TForm1(Viewer& viewer)
    : ui::Form("Form1"),
      viewer_(viewer),
      state_(viewer.State),
      context_{viewer.State,
               viewer.Environment,
               viewer.Random,
               viewer.GetClock(),
               viewer.Application,
               viewer.GetPlatform().CreateDriver,
               {Label1, Label2, StatusBar1, Memo1, Panel1, Panel1Window, *this},
               nullptr} {
  // Lets Panel1Window report a desktop window whenever the platform supplies one.
  Panel1Window.NativeWindowHook = viewer.GetPlatform().PanelNativeWindow;
  LayOut();
  BindEvents();
  RegisterComponents();

  // The long-lived objects exist, empty, from here until the window closes.
  ViewerState& s = state_;
  auto make_sprite = [] {
    auto sprite = std::make_unique<My2DOBJ>();
    sprite->Clear();
    return sprite;
  };
  s.MosaicSprite = make_sprite();
  s.CursorSprite = make_sprite();
  s.LogoSprite = make_sprite();
  // Each button sprite has a highlight sprite at the same index, so both are filled together.
  for (size_t i = 0; i < s.ButtonSprites.size(); ++i) {
    s.ButtonSprites[i] = make_sprite();
    s.HighlightSprites[i] = make_sprite();
  }
  for (auto* mesh : {&s.BackgroundMesh, &s.ModelMesh, &s.ControlMesh, &s.CenterMesh}) {
    *mesh = std::make_unique<MyXOBJ>();
    (*mesh)->Init();
  }
  // Cleared first, then refilled with MotionObjectCount cleared objects; a count of 0 or less
  // leaves none.
  s.MotionObjects.clear();
  for (int i = 0; i < s.MotionObjectCount; ++i) {
    s.MotionObjects.push_back(std::make_unique<MyMotionOBJ>());
    s.MotionObjects.back()->Clear();
  }
}

TForm1::~TForm1() = default;

void TForm1::LayOut() {
  Caption = "Korvel Viewer";
  SetBounds(197, 117, 640, 499);
  ClientWidth = 640;
  ClientHeight = 499;
  BorderIcons = false;
  // The window may grow beyond its design size: the picture scales to fit it.
  Resizable = true;
  KeyPreview = true;

  Panel1.Parent = this;
  Panel1.SetBounds(0, 0, 640, 480);
  StatusBar1.Parent = this;
  // The status bar sits under the 480-pixel panel: 480 + 19 gives the 499 client height.
  StatusBar1.SetBounds(0, 480, 640, 19);
  // Panel 0 shows the frame rate, panel 1 the N:/M: flags and panel 2 the morph speed, as written
  // by Timer1Timer and UpdateStatusExecute.
  for (int width : {80, 50, 50, 80, 50}) StatusBar1.Panels.push_back({width, ""});

  Panel2.Parent = this;
  Panel2.SetBounds(8, 312, 457, 161);
  Panel2.Visible = false;
  for (ui::Label* label : {&Label1, &Label2, &Label3}) {
    label->Parent = &Panel2;
    // Each label shows its own name until the logic writes to it.
    label->Caption = label->Name;
  }
  Label1.SetBounds(8, 5, 0, 0);
  Label2.SetBounds(8, 21, 0, 0);
  Label3.SetBounds(8, 40, 0, 0);
  Memo1.Parent = &Panel2;
  Memo1.SetBounds(8, 56, 425, 81);
  NoticeLabel.Parent = &Panel1;
  NoticeLabel.SetBounds(16, 16, 608, 200);
  NoticeLabel.Visible = false;

  Timer1.Interval = 100;

  // The added menus follow the design's, which keep their places.
  MainMenu1.Items = {&FileMenu, &OptionMenu, &DemoMenu, &BackMenu, &HelpMenu, &ScenesMenu, &ViewMenu};
  FileMenu.Items = {&FileOpen, &FileRecent, &FileSavePicture, &N2, &FileClose};
  ViewMenu.Items = {&ViewFullScreen, &ViewActualSize, &ViewPause};
  OptionMenu.Items = {&OptionStatus, &OptionDebug, &OptionRenderBack, &OptionNormals, &OptionModify,
                      &OptionDemo,   &N1,          &OptionWrite,      &OptionRead,    &OptionLoadMotion};
  OptionRead.Visible = false;
  OptionLoadMotion.Visible = false;
  OptionRenderBack.Checked = true;
  OptionNormals.Checked = true;
  OptionModify.Checked = true;
}

void TForm1::BindEvents() {
  // Wraps a member handler so that a component event calls it on this window.
  auto bind = [this](void (TForm1::*handler)(ui::Component*)) { return ui::Handler(this, handler); };
  OnCreate = bind(&TForm1::FormCreate);
  OnShow = bind(&TForm1::FormShow);
  Init.OnExecute = bind(&TForm1::InitExecute);
  UnInit.OnExecute = bind(&TForm1::UnInitExecute);
  UpdateStatus.OnExecute = bind(&TForm1::UpdateStatusExecute);
  Timer1.OnTimer = bind(&TForm1::Timer1Timer);
  FileClose.OnClick = bind(&TForm1::FileCloseClick);
  OptionStatus.OnClick = bind(&TForm1::OptionStatusClick);
  OptionDebug.OnClick = bind(&TForm1::OptionDebugClick);
  OptionRenderBack.OnClick = bind(&TForm1::OptionRenderBackClick);
  BackMenu.OnClick = bind(&TForm1::BackMenuClick);
  OptionNormals.OnClick = bind(&TForm1::OptionNormalsClick);
  OptionModify.OnClick = bind(&TForm1::OptionModifyClick);
  OptionDemo.OnClick = bind(&TForm1::OptionDemoClick);
  DemoMenu.OnClick = bind(&TForm1::DemoMenuClick);
  OptionRead.OnClick = bind(&TForm1::OptionReadClick);
  OptionWrite.OnClick = bind(&TForm1::OptionWriteClick);
  OptionLoadMotion.OnClick = bind(&TForm1::OptionLoadMotionClick);
  HelpMenu.OnClick = bind(&TForm1::HelpMenuClick);
  FileOpen.OnClick = bind(&TForm1::FileOpenClick);
  FileSavePicture.OnClick = bind(&TForm1::FileSavePictureClick);
  ViewFullScreen.OnClick = bind(&TForm1::ViewFullScreenClick);
  ViewActualSize.OnClick = bind(&TForm1::ViewActualSizeClick);
  ViewPause.OnClick = bind(&TForm1::ViewPauseClick);
  // The button, shift state and position of presses and releases are not passed on. Context() is
  // taken per event, so the editor link is current.
  Panel1.OnMouseDown = [this](ui::Component*, ui::MouseButton, ui::ShiftState, int, int) { Panel1MouseDown(Context()); };
  Panel1.OnMouseMove = [this](ui::Component*, ui::ShiftState shift, int x, int y) {
    Panel1MouseMove(Context(), shift, x, y);
  };
  Panel1.OnMouseUp = [this](ui::Component*, ui::MouseButton, ui::ShiftState, int, int) { Panel1MouseUp(Context()); };
  OnMouseWheelDown = [this](ui::Component*, ui::ShiftState, int, int, bool&) { FormMouseWheelDown(Context()); };
  OnMouseWheelUp = [this](ui::Component*, ui::ShiftState, int, int, bool&) { FormMouseWheelUp(Context()); };
  OnKeyUp = [this](ui::Component*, ui::KeyCode& key, ui::ShiftState) {
    // The space bar pauses for everyone; Esc leaves full screen. Every other key is the design's.
    if (key == ui::key::Space) {
      ViewPause.Click();
      // Zeroing the key keeps FormKeyUp from also acting on the space bar.
      key = 0;
      return;
    }
    // Escape still reaches FormKeyUp after leaving full screen.
    if (key == ui::key::Escape && FullScreen) ViewFullScreen.Click();
    FormKeyUp(Context(), key);
  };
}

void TForm1::RegisterComponents() {
  for (ui::Component* c : std::initializer_list<ui::Component*>{
           &Timer1, &ActionList1, &Init, &UnInit, &Panel1, &StatusBar1, &MainMenu1, &FileMenu, &FileClose,
           &Panel2, &Label1, &Label2, &OptionMenu, &OptionStatus, &OptionRenderBack, &OptionNormals,
           &OptionWrite, &OptionRead, &OptionModify, &UpdateStatus, &N1, &OptionLoadMotion, &Label3,
           &OptionDebug, &Memo1, &OptionDemo, &DemoMenu, &BackMenu, &HelpMenu, &FileOpen, &FileRecent, &N2,
           &FileSavePicture, &ScenesMenu, &ViewMenu, &ViewFullScreen, &ViewActualSize, &ViewPause, &NoticeLabel})
    Register(*c);
}

// The order matters: menus first, then Init sets up the device, and only then does Active let the
// idle loop draw.
void TForm1::FormCreate(ui::Component*) {
  MakeRecentItems();
  MakeSceneItems();
  Init.Execute();
  state_.Active = true;
  UpdateStatus.Execute();
  const std::uint32_t now = viewer_.TimeGetTime();
  state_.FpsSampleTime = now;
  // If now is below 10 the base wraps, yet the later unsigned subtraction still gives the right
  // interval. With now = 5, the base is 4294967291, and at time 105 the elapsed time is 110.
  state_.FpsBaseTime = now - 10;  // unsigned: the first interval is never 0 ms
}

void TForm1::FormShow(ui::Component*) {
  // Without develop.txt in the working folder, the Option menu is hidden and disabled, and the
  // menu bar's revision is raised.
  if (!os::FileExists("develop.txt")) {
    OptionMenu.Enabled = false;
    OptionMenu.Visible = false;
    ++MainMenu1.Revision;
  }
  ExplainStartFolder();
}

void TForm1::InitExecute(ui::Component*) {
  // Shared resources are set up only when the device set-up succeeds.
  if (SetupDevice(Context())) SetupSharedResources(Context());
}

void TForm1::UnInitExecute(ui::Component*) {
  // Drawing stops first; then the resources and the device are released in the reverse order of
  // Init.
  state_.Active = false;
  ReleaseSharedResources(Context());
  ReleaseDevice(Context());
}

void TForm1::FileCloseClick(ui::Component*) {
  // The device and resources are released before the window closes.
  UnInit.Execute();
  Close();
}

void TForm1::ApplicationIdle(ui::Component*, bool& done) {
  ViewerState& s = state_;
  if (s.Active) {
    // Frames are drawn only while a device exists: after a failed set-up, or after the release at
    // close, the loop keeps counting but touches nothing.
    if (gfx::Device* device = s.GetDevice()) {
      device->Clear(gfx::kClearTarget | gfx::kClearZBuffer, kClearColor, 1.0f, 0);
      if (device->BeginScene()) {
        ComposeFrame(Context());
        device->EndScene();
        // A failed present resets the device with the stored present parameters.
        if (!device->Present()) device->Reset(*s.GetPresentParams());
      }
    }
    const std::uint32_t frames = s.FrameCount - s.FpsBaseFrame;
    // For example, 21 frames in 350 ms give fps = 21/350*1000 = 60 and FrameTime = 1/60, about
    // 0.0167 s. The sample then becomes the new base.
    if (frames > kFpsFrames) {
      s.FpsSampleTime = viewer_.TimeGetTime();
      const std::uint32_t elapsed = s.FpsSampleTime - s.FpsBaseTime;
      // No elapsed time means an unmeasurably high rate: its reciprocal is 0, as IEEE division gives.
      const double fps = elapsed == 0 ? 0.0 : static_cast<double>(frames) / static_cast<double>(elapsed) * 1000.0;
      s.FrameTime = elapsed == 0 ? 0.0f : static_cast<float>(1.0 / fps);
      s.FpsBaseFrame = s.FrameCount;
      s.FpsBaseTime = s.FpsSampleTime;
    }
    s.FrameCount += 1;
  }
  // The demo camera moves even while the window is not Active, using the last FrameTime.
  if (s.Demo) {
    // At 60 frames per second the yaw gains about 0.0056 per pass and passes 10 after about 1800
    // passes. The pitch stays within ±1/3.
    s.Yaw = s.Yaw + s.FrameTime / kDemoTurnRate;
    s.Pitch = std::sin(s.Yaw) / 3.0f;
    UpdateCamera(Context());
    Label3.Caption = ui::Format("%.2f", static_cast<double>(s.Yaw));
    if (s.Yaw > kDemoSceneYaw) {
      s.SceneGroup += 1;
      s.SceneIndex = 0;
      if (s.SceneGroup > kDemoGroups) s.SceneGroup = 1;
      s.SceneId = s.SceneGroup * 10 + s.SceneIndex;
      LoadScene(Context(), s.SceneId);
      // Any yaw past kDemoSceneYaw is also past kFullTurn, so the yaw restarts at 0 each time the
      // group changes.
      if (s.Yaw > kFullTurn) s.Yaw = 0.0f;
    }
  }
  CheckSceneItem();
  viewer_.Application.ProcessMessages();
  done = false;
}

void TForm1::UpdateStatusExecute(ui::Component*) {
  std::string text;
  // With both flags on, panel 1 reads "N:M:". ViewPause shows as checked while Modify is off.
  if (state_.ComputeNormals) text += "N:";
  if (state_.Modify) text += "M:";
  StatusBar1.Panels[1].Text = text;
  ViewPause.Checked = !state_.Modify;
}

void TForm1::Timer1Timer(ui::Component*) {
  ViewerState& s = state_;
  // The readouts are skipped while FrameTime is 0, since 1/FrameTime would divide by zero.
  if (s.FrameTime != 0.0f) {
    StatusBar1.Panels[0].Text = ui::Format("FPS:%.2f", 1.0 / static_cast<double>(s.FrameTime));
    StatusBar1.Panels[2].Text = ui::Format("V:%.2f", static_cast<double>(s.MorphSpeed));
  }
  if (!s.Grabbing) {
    // Without a grab, the speed falls by 0.05 per tick to a floor of 1: 1.12, 1.07, 1.02, then
    // 0.97 is clamped to 1. The negated test also turns a NaN speed into 1.
    s.MorphSpeed = static_cast<float>(s.MorphSpeed - 0.05);
    if (!(s.MorphSpeed >= 1.0f)) s.MorphSpeed = 1.0f;
  }
  // A positive count hides the notice when it reaches 0, while a count of 0 leaves the notice
  // shown.
  if (notice_ticks_ > 0 && --notice_ticks_ == 0) NoticeLabel.Visible = false;
}

void TForm1::OptionStatusClick(ui::Component*) { Panel2.Visible = !Panel2.Visible; }

// The editor shows exactly while the debug view is on; showing it loads the current scene's files.
void TForm1::OptionDebugClick(ui::Component*) {
  state_.Debug = !state_.Debug;
  // The Debug flag flips even before the editor window exists.
  if (!viewer_.Form2) return;
  if (state_.Debug)
    viewer_.Form2->Show();
  else
    viewer_.Form2->Hide();
}

void TForm1::OptionRenderBackClick(ui::Component*) {
  state_.RenderBack = !state_.RenderBack;
  OptionRenderBack.Checked = state_.RenderBack;
  UpdateStatus.Execute();
}

void TForm1::BackMenuClick(ui::Component* sender) { OptionRenderBackClick(sender); }

void TForm1::OptionNormalsClick(ui::Component*) {
  state_.ComputeNormals = !state_.ComputeNormals;
  // The state flag flips even when no model mesh exists yet.
  if (state_.ModelMesh) state_.ModelMesh->RecomputeNormals = state_.ComputeNormals;
  OptionNormals.Checked = state_.ComputeNormals;
  UpdateStatus.Execute();
}

void TForm1::OptionModifyClick(ui::Component*) {
  state_.Modify = !state_.Modify;
  OptionModify.Checked = state_.Modify;
  UpdateStatus.Execute();
}

void TForm1::OptionDemoClick(ui::Component*) { state_.Demo = !state_.Demo; }

void TForm1::DemoMenuClick(ui::Component* sender) { OptionDemoClick(sender); }

void TForm1::OptionReadClick(ui::Component*) {}

void TForm1::OptionWriteClick(ui::Component*) {
  Panel2.Visible = true;
  // The memo is emptied and shown before the export, so only this export's lines appear.
  Memo1.Lines.clear();
  Memo1.Invalidate();
  // A front end that processes its messages here shows the panel while the export runs.
  viewer_.Application.ProcessMessages();
  // Exports the current scene's key shapes under the working folder and moves each returned line
  // into the memo.
  for (std::string& line : ExportKeyShapes(os::GetCurrentDir(), state_.SceneId)) Memo1.Lines.push_back(std::move(line));
  Memo1.Invalidate();
  Panel2.Visible = false;
}

// Reloads the current scene by its stored SceneId.
void TForm1::OptionLoadMotionClick(ui::Component*) { LoadScene(Context(), state_.SceneId); }

void TForm1::HelpMenuClick(ui::Component*) { viewer_.Application.ShellOpen("help.html"); }

ViewerContext& TForm1::Context() {
  // Form2 may be created after this window, so the editor pointer is refreshed on every call and
  // stays null until Form2 exists.
  context_.Editor = viewer_.Form2 ? &viewer_.Form2->Readouts : nullptr;
  return context_;
}

std::string TForm1::SceneFolderName() const { return SceneFolder::NameOf(state_.SceneId); }
