/*
 * Finds the page the Help menu opens and opens it. The lookup tries, in order: a file the start
 * folder holds under the given name, the copy installed beside the program, and the built-in page
 * written into the cache folder. When no program can open the page, the user is shown a note
 * saying where it lies.
 */
#include "frontends/qt/help_page.h"

#include <filesystem>
#include <system_error>

#include "demo/help_page.h"
#include "platform/os/file.h"
#include "platform/os/safe_write.h"

namespace qtfe {

namespace {

constexpr char kHelpPage[] = "help.html";

}  // namespace

std::string LocateHelpPage(const std::string& file, const std::string& program_dir, const std::string& cache_dir) {
  // Any name other than help.html is returned unchanged even when missing, so only help.html gets
  // the fallbacks.
  if (os::FileExists(file) || file != kHelpPage) return file;
  const std::string installed =
      (std::filesystem::path(program_dir) / KORVEL_HELP_FROM_BIN).lexically_normal().string();
  if (!program_dir.empty() && os::FileExists(installed)) return installed;
  if (cache_dir.empty()) return {};
  const std::string folder = cache_dir + "/korvel-view";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::string written = folder + "/" + kHelpPage;
  // A failed folder creation or write gives empty, which the note reports as not found.
  return !ec && os::WriteInside(folder, written, demo::HelpPageHtml()) ? written : std::string();
}

std::string HelpNotOpenedNote(const std::string& page) {
  if (page.empty()) return "ヘルプを開けませんでした。\nThe help page could not be found or written.";
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(page, ec);
  return "ヘルプを開けませんでした。\nNo program could open the help page. Open it in a web browser:\n" +
         (ec ? page : absolute.lexically_normal().string());
}

void OpenHelpPage(const std::string& page, const std::function<bool(const std::string&)>& open,
                  const std::function<void(const std::string&)>& show_note) {
  if (page.empty() || !open(page)) show_note(HelpNotOpenedNote(page));
}

}  // namespace qtfe
