/*
 * Builds a fresh folder in the page's file system from files handed over one by one or unpacked
 * from zips, then picks the scene root inside it. Calls go Begin, any number of Put or PutZip,
 * then End. Put and PutZip call Begin themselves when no folder is open. The first refusal is kept
 * in error_ until End, which then removes the whole folder. End also closes the folder, so the
 * next Put starts a new one.
 */
#include "frontends/web/start_folder.h"

#include <filesystem>
#include <system_error>
#include <variant>

#include "formats/zip_archive.h"
#include "platform/os/file.h"

namespace web {

namespace {

// All files of one opened folder together: the page's memory is bounded, not only each file.
constexpr std::uint64_t kMaxFolderBytes = 1024ull * 1024 * 1024;
constexpr std::uint32_t kMaxZipFiles = 20000;

// The path's parts between "/" or "\"; nothing when one of them would leave the folder.
std::optional<std::filesystem::path> SafeRelative(const std::string& path) {
  std::filesystem::path out;
  std::string part;
  bool any = false;
  // The loop runs one step past the end so the last part is closed like the others: "a/b" yields
  // a, then b.
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/' || path[i] == '\\') {
      // A ".." part is refused anywhere, even in a/../b. Empty and "." parts are dropped, so
      // a//./b becomes a/b.
      if (part == "..") return std::nullopt;
      if (!part.empty() && part != ".") {
        if (part.find('\0') != std::string::npos || part.find(':') != std::string::npos) return std::nullopt;
        out /= part;
        any = true;
      }
      part.clear();
    } else {
      part += path[i];
    }
  }
  // A path with no usable part, such as "" or "./", or one that starts with a separator, is
  // refused.
  if (!any || (!path.empty() && (path[0] == '/' || path[0] == '\\'))) return std::nullopt;
  return out;
}

// A folder holds scenes when it has sys/ or a scene folder (dirNN) in it.
bool HoldsScenes(const std::filesystem::path& folder) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_directory(ec)) continue;
    std::string lower;
    for (char c : name) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    // "dir" must be followed by one or more digits and nothing else: dir10 matches, while dir and
    // dir1a do not.
    if (lower == "sys" || (lower.size() > 3 && lower.compare(0, 3, "dir") == 0 &&
                           lower.find_first_not_of("0123456789", 3) == std::string::npos))
      return true;
  }
  return false;
}

}  // namespace

// The negated comparison also refuses a NaN size.
bool StartFolder::TooLarge(double size) { return !(size <= static_cast<double>(os::kMaxReadBytes)); }

void StartFolder::Begin() {
  folder_ = "/korvel/opened" + std::to_string(++opened_);
  std::error_code ec;
  std::filesystem::remove_all(folder_, ec);
  std::filesystem::create_directories(folder_, ec);
  error_.clear();
  total_ = 0;
}

std::string StartFolder::Refuse(std::string error) {
  if (error_.empty()) error_ = error;
  return error;
}

std::string StartFolder::Put(const std::string& path, const std::uint8_t* data, std::uint32_t size) {
  if (folder_.empty()) Begin();
  if (TooLarge(size)) return Refuse(path + ": larger than the " + std::to_string(os::kMaxReadBytes) + " bytes a file may have");
  // A file is counted before its path is checked, so a refused file still uses up the folder's
  // byte budget.
  total_ += size;
  if (total_ > kMaxFolderBytes)
    return Refuse(path + ": the folder holds more than " + std::to_string(kMaxFolderBytes) + " bytes");
  const auto relative = SafeRelative(path);
  if (!relative) return Refuse(path + ": a name that leaves the folder");
  const std::filesystem::path target = std::filesystem::path(folder_) / *relative;
  std::error_code ec;
  std::filesystem::create_directories(target.parent_path(), ec);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (!os::WriteWholeFile(target.string(), bytes)) return Refuse(path + ": cannot be stored in the page");
  return {};
}

std::string StartFolder::PutZip(const std::string& name, const std::uint8_t* data, std::uint32_t size) {
  if (folder_.empty()) Begin();
  // Each entry is bounded by the per-file limit, and all entries together by what is left of the
  // folder's budget.
  const formats::ZipLimits limits{os::kMaxReadBytes, kMaxFolderBytes - total_, kMaxZipFiles};
  auto read = formats::ReadZip(std::span<const std::uint8_t>(data, size), limits);
  if (const auto* error = std::get_if<formats::FileError>(&read)) {
    formats::FileError named = *error;
    named.File = name;
    return Refuse(formats::Describe(named));
  }
  for (const formats::ZipFile& file : std::get<std::vector<formats::ZipFile>>(read)) {
    const std::string error =
        Put(file.Name, reinterpret_cast<const std::uint8_t*>(file.Bytes.data()), static_cast<std::uint32_t>(file.Bytes.size()));
    // The archive's name is put in front, replacing any earlier refusal in error_, and the
    // remaining entries are not written.
    if (!error.empty()) return error_ = name + ": " + error;
  }
  return {};
}

std::string StartFolder::End(std::string& root) {
  // folder_ is cleared before any return, so whatever End answers, the next Put or PutZip begins a
  // new folder.
  const std::string folder = folder_;
  folder_.clear();
  std::error_code ec;
  if (!error_.empty()) {
    std::filesystem::remove_all(folder, ec);
    return error_;
  }
  if (HoldsScenes(folder)) {
    root = folder;
    return {};
  }
  // One folder down: a picked folder arrives under its own name, and many zips hold one folder.
  std::filesystem::path only;
  int folders = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.is_directory(ec)) {
      only = entry.path();
      ++folders;
    }
  // There must be exactly one subfolder; plain files beside it do not count, so a zip with a loose
  // file next to one scene folder still opens.
  if (folders == 1 && HoldsScenes(only)) {
    root = only.string();
    return {};
  }
  std::filesystem::remove_all(folder, ec);
  return "no scenes in the opened folder (neither sys nor a dir10, dir11, ... folder)";
}

}  // namespace web
