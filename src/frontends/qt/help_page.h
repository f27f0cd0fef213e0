#pragma once
// The page the Help menu opens, found wherever the viewer was started: the start folder's own
// help.html, else the copy installed with the program, else the page built into the program.
#include <functional>
#include <string>

namespace qtfe {

// Where the page named file is. A file the start folder holds is taken as it is. For help.html
// without one: program_dir/installed_from_bin when that exists, else the built-in page written to
// cache_dir/korvel-view/help.html. Empty when none of these could be had.
std::string LocateHelpPage(const std::string& file, const std::string& program_dir, const std::string& cache_dir);

// Opens the page with open; when that fails, tells the user where the page is through show_note.
void OpenHelpPage(const std::string& page, const std::function<bool(const std::string&)>& open,
                  const std::function<void(const std::string&)>& show_note);

// The note shown when no program could open the page.
std::string HelpNotOpenedNote(const std::string& page);

}  // namespace qtfe
