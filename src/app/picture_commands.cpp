// File > Save Picture...: the last presented frame, 640 x 480, as a PNG file the person names.
#include <ctime>
#include <filesystem>
#include <system_error>

#include "app/Unit1.h"
#include "app/viewer.h"
#include "platform/gfx/device.h"
#include "platform/gfx/image.h"
#include "platform/os/user_folders.h"
#include "platform/ui/format.h"

namespace {

// The desktop's pictures folder when it exists, else the home folder, else the start folder.
std::string PicturesFolder() {
  const std::string home = os::UserHomeDir();
  std::error_code ec;
  if (!home.empty() && std::filesystem::is_directory(home + "/Pictures", ec)) return home + "/Pictures";
  return home.empty() ? std::string(".") : home;
}

// <scene>-<date>.png, the date taken from the wall clock (the viewer's own clock counts milliseconds
// since start-up and knows no date).
std::string SuggestedName(const std::string& scene) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return ui::Format("%s-%04d-%02d-%02d-%02d%02d%02d.png", scene.c_str(), local.tm_year + 1900, local.tm_mon + 1,
                    local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

}  // namespace

void TForm1::FileSavePictureClick(ui::Component*) {
  const std::string suggested = PicturesFolder() + "/" + SuggestedName(SceneFolderName());
  const std::string path = viewer_.Application.ChooseSaveFile("Save Picture", suggested);
  if (path.empty()) return;
  // Between passes the back buffer holds the frame last presented, also where the device shows it in
  // the desktop window itself.
  const gfx::Device* device = viewer_.State.GetDevice();
  const gfx::Image picture = device != nullptr ? device->BackBuffer() : Panel1Window.Frame;
  if (picture.Empty() || !gfx::WritePng(picture, path))
    viewer_.Application.MessageBox("The picture could not be saved as " + path, viewer_.Application.Title,
                                   ui::kMbIconError);
}
