#pragma once
// TForm1: the main window. Its components, its life (create, show, close) and the frame loop; the
// handlers of the menu, the status timer and the input are methods named after component and event.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/gfx/changed_area.h"
#include "platform/gfx/device.h"
#include "platform/os/thread_pool.h"
#include "platform/ui/components.h"
#include "state/viewer_context.h"

class Viewer;

// The rendering panel's window as the device sees it: it keeps the last presented picture for the
// front end to show, or names the desktop window a device may draw into itself.
class PanelWindow final : public gfx::PresentTarget {
 public:
  void ShowFrame(const gfx::Image& frame) override {
    changed_ = changed_.With(gfx::CopyChanged(frame, Frame, &os::SharedPool()));
    ++Presents;
    ++Pictures;
  }
  // The same picture again: nothing to copy, and nothing new for the front end to show.
  void ShowFrameAgain(const gfx::Image&) override { ++Presents; }
  bool HasNativeWindow() const override { return static_cast<bool>(NativeWindowHook); }
  std::uintptr_t NativeWindow() const override { return NativeWindowHook ? NativeWindowHook() : 0; }
  gfx::Image Frame;
  std::uint64_t Presents = 0;
  std::uint64_t Pictures = 0;  // presents that brought a new picture
  std::function<std::uintptr_t()> NativeWindowHook;

  // The area of Frame that changed since the last call: a window showing every picture repaints only
  // that.
  gfx::PixelArea TakeChanged() { return std::exchange(changed_, gfx::PixelArea{}); }

 private:
  gfx::PixelArea changed_;
};

class TForm1 : public ui::Form {
 public:
  explicit TForm1(Viewer& viewer);
  ~TForm1() override;

  // Components, in the order of the window's design.
  ui::Timer Timer1{"Timer1"};
  ui::Component ActionList1{"ActionList1"};
  ui::Action Init{"Init"};
  ui::Action UnInit{"UnInit"};
  ui::Panel Panel1{"Panel1"};
  ui::StatusBar StatusBar1{"StatusBar1"};
  ui::MainMenu MainMenu1{"MainMenu1"};
  ui::MenuItem FileMenu{"FileMenu", "File"};
  ui::MenuItem FileClose{"FileClose", "Close", ui::CtrlKey('Q')};
  ui::Panel Panel2{"Panel2"};
  ui::Label Label1{"Label1"};
  ui::Label Label2{"Label2"};
  ui::MenuItem OptionMenu{"OptionMenu", "Option"};
  ui::MenuItem OptionStatus{"OptionStatus", "Status", ui::key::F(12)};
  ui::MenuItem OptionRenderBack{"OptionRenderBack", "RenderBack", ui::CtrlKey('B')};
  ui::MenuItem OptionNormals{"OptionNormals", "ComputeNormals", ui::CtrlKey('N')};
  ui::MenuItem OptionWrite{"OptionWrite", "WriteVertexInfo", ui::CtrlKey('W')};
  ui::MenuItem OptionRead{"OptionRead", "ReadVertex", ui::CtrlKey('R')};
  ui::MenuItem OptionModify{"OptionModify", "Modify", ui::CtrlKey('M')};
  ui::Action UpdateStatus{"UpdateStatus"};
  ui::MenuItem N1{"N1", "-"};
  ui::MenuItem OptionLoadMotion{"OptionLoadMotion", "LoadMotion", ui::CtrlKey('L')};
  ui::Label Label3{"Label3"};
  ui::MenuItem OptionDebug{"OptionDebug", "Debug", ui::CtrlKey('D')};
  ui::Memo Memo1{"Memo1"};
  ui::MenuItem OptionDemo{"OptionDemo", "Demo", ui::key::F(11)};
  ui::MenuItem DemoMenu{"DemoMenu", "Demo"};
  ui::MenuItem BackMenu{"BackMenu", "Back"};
  ui::MenuItem HelpMenu{"HelpMenu", "Help"};

  // Added beside the design: opening start folders.
  ui::MenuItem FileOpen{"FileOpen", "Open Folder...", ui::CtrlKey('O')};
  ui::MenuItem FileRecent{"FileRecent", "Open Recent"};
  ui::MenuItem N2{"N2", "-"};
  // File > Open Recent's entries FileRecent1 ... (newest first), made at the window's creation.
  std::vector<std::unique_ptr<ui::MenuItem>> RecentItems;
  ui::MenuItem FileSavePicture{"FileSavePicture", "Save Picture...",
                               static_cast<ui::ShortCut>(ui::CtrlKey('S') | ui::kShortCutShift)};
  // The scene folders of the start folder, Scene10 ... in number order, made at the window's creation.
  ui::MenuItem ScenesMenu{"ScenesMenu", "Scenes"};
  std::vector<std::unique_ptr<ui::MenuItem>> SceneItems;
  ui::MenuItem ViewMenu{"ViewMenu", "View"};
  ui::MenuItem ViewFullScreen{"ViewFullScreen", "Full Screen",
                              static_cast<ui::ShortCut>(ui::CtrlKey('F') | ui::kShortCutShift)};
  ui::MenuItem ViewActualSize{"ViewActualSize", "Actual Size"};
  ui::MenuItem ViewPause{"ViewPause", "Pause"};

  // Words over the picture: why a start folder shows no scene, what to do, or which folder was opened.
  ui::Label NoticeLabel{"NoticeLabel"};

  // How the window stands on the desktop: the front end follows FullScreen, and brings the window
  // back to its design size whenever ActualSizeRequests grows.
  bool FullScreen = false;
  unsigned ActualSizeRequests = 0;

  // Panel1's window, where the device presents.
  PanelWindow Panel1Window;

  // Life of the window and the frame loop.
  void FormCreate(ui::Component* sender);
  void FormShow(ui::Component* sender);
  void InitExecute(ui::Component* sender);
  void UnInitExecute(ui::Component* sender);
  void FileCloseClick(ui::Component* sender);
  void ApplicationIdle(ui::Component* sender, bool& done);

  // Menu commands and status.
  void UpdateStatusExecute(ui::Component* sender);
  void Timer1Timer(ui::Component* sender);
  void OptionStatusClick(ui::Component* sender);
  void OptionDebugClick(ui::Component* sender);
  void OptionRenderBackClick(ui::Component* sender);
  void BackMenuClick(ui::Component* sender);
  void OptionNormalsClick(ui::Component* sender);
  void OptionModifyClick(ui::Component* sender);
  void OptionDemoClick(ui::Component* sender);
  void DemoMenuClick(ui::Component* sender);
  void OptionReadClick(ui::Component* sender);
  void OptionWriteClick(ui::Component* sender);
  void OptionLoadMotionClick(ui::Component* sender);
  void HelpMenuClick(ui::Component* sender);
  void FileOpenClick(ui::Component* sender);
  void FileSavePictureClick(ui::Component* sender);
  void ViewFullScreenClick(ui::Component* sender);
  void ViewActualSizeClick(ui::Component* sender);
  void ViewPauseClick(ui::Component* sender);
  // Loads the scene of a Scenes menu entry, as the keypad would.
  void SceneItemClick(int scene_id);
  // Lists the start folder's scenes in the Scenes menu again, after scene folders were added to it
  // while the viewer ran (the page writes the demo's later scenes after the first frame).
  void SceneFoldersChanged() { MakeSceneItems(); }

  // "dir%d" of the stored SceneId.
  std::string SceneFolderName() const;

  Viewer& GetViewer() { return viewer_; }

  // What the logic works with, built from this window's components; its editor is the viewer's
  // editor window once that exists.
  ViewerContext& Context();

 private:
  void LayOut();
  void BindEvents();
  void RegisterComponents();
  // Fills File > Open Recent from the platform's recent folders file.
  void MakeRecentItems();
  // Fills the Scenes menu from the start folder's scene folders.
  void MakeSceneItems();
  // Checks the Scenes menu's entry of the current scene.
  void CheckSceneItem();
  // Shows the notice for the start folder: the host's note, and the advice when it holds no scenes.
  void ExplainStartFolder();
  int notice_ticks_ = 0;  // status timer ticks until a passing note hides; 0: it stays

  Viewer& viewer_;
  ViewerState& state_;
  ViewerContext context_;
};
