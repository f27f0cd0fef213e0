/*
 * Keeps the recent list as a text file with one path per line. ReadRecentFolders reads at most 64
 * KiB and keeps the first kRecentFolders distinct lines that start with '/' and hold no control
 * character. RememberRecentFolder moves a folder to the front of that list, trims it and writes
 * the file back inside its own folder.
 */
#include "app/recent_folders.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "platform/os/file.h"
#include "platform/os/read_inside.h"
#include "platform/os/safe_write.h"
#include "platform/os/user_folders.h"

namespace {

constexpr char kFolder[] = "korvel-view";
// Eight paths of any sensible length; a larger file is not ours.
constexpr std::uint64_t kMaxFileBytes = 64 * 1024;

bool IsListedFolder(const std::string& line) {
  // Control characters include '\r', so a line ending in CRLF is rejected.
  return !line.empty() && line[0] == '/' &&
         std::none_of(line.begin(), line.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; });
}

}  // namespace

std::string RecentFoldersFile() {
  const std::string config = os::UserConfigDir();
  return config.empty() ? config : config + "/" + kFolder + "/recent-folders.txt";
}

std::vector<std::string> ReadRecentFolders(const std::string& file) {
  std::vector<std::string> folders;
  if (file.empty()) return folders;
  const auto text = os::ReadUserFile(file, kMaxFileBytes);
  if (!text) return folders;
  std::size_t start = 0;
  // Reading stops once eight folders are kept, even if more lines follow.
  while (start < text->size() && folders.size() < kRecentFolders) {
    std::size_t end = text->find('\n', start);
    if (end == std::string::npos) end = text->size();
    const std::string line = text->substr(start, end - start);
    // Skips the newline; a last line without one leaves start at the text's size and ends the
    // loop.
    start = end + 1;
    if (IsListedFolder(line) && std::find(folders.begin(), folders.end(), line) == folders.end())
      folders.push_back(line);
  }
  return folders;
}

bool RememberRecentFolder(const std::string& file, const std::string& folder) {
  if (file.empty() || !IsListedFolder(folder)) return false;
  std::vector<std::string> folders = ReadRecentFolders(file);
  folders.erase(std::remove(folders.begin(), folders.end(), folder), folders.end());
  folders.insert(folders.begin(), folder);
  if (folders.size() > kRecentFolders) folders.resize(kRecentFolders);
  std::string text;
  for (const std::string& f : folders) text += f + "\n";
  const std::string dir = std::filesystem::path(file).parent_path().string();
  // root is the configuration folder, so only the korvel-view folder below it is created.
  const std::string root = std::filesystem::path(dir).parent_path().string();
  return os::CreateFoldersInside(root, dir) && os::WriteInside(dir, file, text);
}
