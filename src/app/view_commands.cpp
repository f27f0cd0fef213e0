// TForm1's commands added beside the design for a person who never read the guide: the Scenes menu,
// the View menu (full screen, actual size, pause) and the notice over the picture.
#include "app/Unit1.h"
#include "app/start_folder.h"
#include "app/viewer.h"
#include "navigation/input.h"
#include "platform/os/path.h"

namespace {
constexpr int kSceneGroupSize = 10;   // scene n is index n % 10 of group n / 10
constexpr int kPassingNoteTicks = 50;  // a note about the start folder shows for five seconds
}  // namespace

void TForm1::MakeSceneItems() {
  SceneItems.clear();
  ScenesMenu.Items.clear();
  for (const SceneFolderEntry& scene : ListSceneFolders(".")) {
    const int id = scene.Id;
    auto item = std::make_unique<ui::MenuItem>("Scene" + std::to_string(id), std::to_string(id) + "  " + scene.Name);
    item->OnClick = [this, id](ui::Component*) { SceneItemClick(id); };
    ScenesMenu.Items.push_back(item.get());
    SceneItems.push_back(std::move(item));
  }
  ScenesMenu.Enabled = !SceneItems.empty();
  ++MainMenu1.Revision;
  CheckSceneItem();
}

void TForm1::CheckSceneItem() {
  const std::string current = "Scene" + std::to_string(state_.SceneId);
  for (const auto& item : SceneItems) item->Checked = item->Name == current;
}

void TForm1::SceneItemClick(int scene_id) {
  SelectScene(Context(), scene_id / kSceneGroupSize, scene_id % kSceneGroupSize);
  CheckSceneItem();
}

void TForm1::ViewFullScreenClick(ui::Component*) {
  FullScreen = !FullScreen;
  ViewFullScreen.Checked = FullScreen;
}

void TForm1::ViewActualSizeClick(ui::Component*) {
  FullScreen = false;
  ViewFullScreen.Checked = false;
  ++ActualSizeRequests;
}

// The same switch as Option > Modify, which only a start folder with develop.txt shows.
void TForm1::ViewPauseClick(ui::Component* sender) {
  OptionModifyClick(sender);
  ViewPause.Checked = !state_.Modify;
}

void TForm1::ExplainStartFolder() {
  std::vector<std::string> lines;
  if (!viewer_.StartNote.empty()) lines.push_back(viewer_.StartNote);
  const bool empty = !HoldsScenes(".");
  if (empty)
    for (std::string& line : NoScenesLines(os::GetCurrentDir(), viewer_.GetPlatform().Advice))
      lines.push_back(std::move(line));
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
  NoticeLabel.Caption = text;
  NoticeLabel.Visible = !lines.empty();
  notice_ticks_ = empty ? 0 : kPassingNoteTicks;
  // Without scenes there is no sys folder either: its sprites would be white squares over the words.
  if (empty) {
    ViewerState& s = state_;
    for (auto* sprite : {&s.MosaicSprite, &s.CursorSprite, &s.LogoSprite})
      if (*sprite && !(*sprite)->Texture) (*sprite)->Clear();
    for (size_t i = 0; i < s.ButtonSprites.size(); ++i)
      for (auto* sprite : {&s.ButtonSprites[i], &s.HighlightSprites[i]})
        if (*sprite && !(*sprite)->Texture) (*sprite)->Clear();
  }
}
