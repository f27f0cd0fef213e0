// TForm1's commands that open another start folder: File > Open Folder... and File > Open Recent.
// Each asks the viewer's host for a restart there, which happens once the command has returned.
#include "app/Unit1.h"
#include "app/recent_folders.h"
#include "app/viewer.h"

void TForm1::FileOpenClick(ui::Component*) {
  const std::string path = viewer_.Application.ChooseFolder("Open Folder");
  if (!path.empty()) viewer_.RequestStartFolder(path);
}

void TForm1::MakeRecentItems() {
  RecentItems.clear();
  FileRecent.Items.clear();
  for (const std::string& folder : ReadRecentFolders(viewer_.GetPlatform().RecentFoldersFile)) {
    auto item = std::make_unique<ui::MenuItem>("FileRecent" + std::to_string(RecentItems.size() + 1), folder);
    item->OnClick = [this, folder](ui::Component*) { viewer_.RequestStartFolder(folder); };
    FileRecent.Items.push_back(item.get());
    RecentItems.push_back(std::move(item));
  }
  // An empty list is shown, greyed, so that the entry tells where recent folders will appear.
  FileRecent.Enabled = !RecentItems.empty();
  ++MainMenu1.Revision;
}
