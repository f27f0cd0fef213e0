#include "app/viewer_host.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "app/Unit1.h"
#include "app/model_folder.h"
#include "app/recent_folders.h"
#include "app/start_folder.h"
#include "platform/os/path.h"
#include "platform/os/user_folders.h"

namespace {

// The folder's own name, or the whole path where it has none (the root).
std::string FolderName(const std::string& path) {
  const std::filesystem::path p(path);
  const std::string name = p.filename().string();
  return name.empty() ? path : name;
}

}  // namespace

ViewerHost::ViewerHost(Platform platform) : platform_(std::move(platform)) { MakeViewer(); }

ViewerHost::~ViewerHost() = default;

void ViewerHost::SetOnCreated(std::function<void(Viewer&)> on_created) {
  on_created_ = std::move(on_created);
  if (on_created_) on_created_(*viewer_);
}

void ViewerHost::MakeViewer() {
  viewer_ = std::make_unique<Viewer>(platform_);
  viewer_->StartFolderRequestHook = [this](const std::string& folder) {
    pending_ = folder.empty() ? std::string(".") : folder;
    if (OnOpenRequested) OnOpenRequested();
  };
  if (on_created_) on_created_(*viewer_);
}

void ViewerHost::StartHere() {
  // A scene folder given as the start folder (korvel-view demo/dir10): its parent is what was meant.
  const std::string here = os::GetCurrentDir();
  if (IsSceneFolder(here) && os::SetCurrentDir("..")) viewer_->StartNote = SceneFolderOpenedLine(here, os::GetCurrentDir());
  // Kept before the start, so that the new window's Open Recent names this folder first.
  if (!platform_.RecentFoldersFile.empty()) RememberRecentFolder(platform_.RecentFoldersFile, os::GetCurrentDir());
  viewer_->Start();
}

void ViewerHost::Start() { StartHere(); }

ViewerHost::OpenResult ViewerHost::Open(const std::string& path) {
  std::error_code ec;
  std::string folder = path;
  std::string title = path;
  // A model file is opened as the start folder made of it.
  if (!path.empty() && std::filesystem::is_regular_file(path, ec)) {
    if (!IsModelFileName(path))
      return {false, "cannot open " + path + ": it is neither a folder nor a model (.glb, .gltf or .x)"};
    const ModelFolder made = PrepareModelFolder(path, os::UserCacheDir());
    if (made.Folder.empty()) return {false, made.Reason};
    folder = made.Folder;
  }
  const bool is_folder = !folder.empty() && std::filesystem::is_directory(folder, ec);
  // Entering it first keeps the running viewer untouched when the folder cannot be entered.
  if (!is_folder || !os::SetCurrentDir(folder))
    return {false, "cannot open the folder " + folder + (is_folder ? ": it cannot be entered" : ": there is no such folder")};
  if (folder == path) title.clear();

  // The old viewer ends as its window's close would end it: its device and resources are released
  // before the new one makes its own. A viewer not started yet has nothing to release.
  if (OnReplacing) OnReplacing(*viewer_);
  if (viewer_->Form1 && !viewer_->Form1->Closed()) viewer_->Dispatch([this] { viewer_->Form1->UnInit.Execute(); });
  viewer_.reset();
  MakeViewer();
  StartHere();
  // The title names the folder, or the model a folder was made of.
  if (viewer_->Form1) viewer_->Form1->Caption += " - " + FolderName(title.empty() ? os::GetCurrentDir() : title);
  if (OnRestarted) OnRestarted(*viewer_);
  return {true, ""};
}

ViewerHost::OpenResult ViewerHost::OpenPending() {
  if (pending_.empty()) return {false, ""};
  const std::string folder = std::exchange(pending_, std::string());
  OpenResult result = Open(folder);
  // Asked for from the window: the person learns why, and goes on with what was shown.
  if (!result.Opened) viewer_->Application.MessageBox(result.Reason, viewer_->Application.Title, ui::kMbIconError);
  return result;
}
