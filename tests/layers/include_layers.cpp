/*
 * Checks that every .h and .cpp file under a source root includes only headers from folders its
 * table allows. The table text holds "folder: folders" lines, which list the folders a folder may
 * include, and "never folder: folders" lines, which list bans. ReadTable parses it, Reach extends
 * each folder's list to everything reachable through other lines, and FolderOf maps a file's
 * directory to the nearest folder the table names. Problems from the table, from the closure and
 * from each quoted include all go into one list of messages, which is empty when nothing breaks
 * the table.
 */
#include "layers/include_layers.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace layers {
namespace {

namespace fs = std::filesystem;

struct Table {
  std::map<std::string, std::set<std::string>> below;  // folder -> folders named on its line
  std::map<std::string, std::set<std::string>> never;
};

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// Text after '#' is dropped and blank lines are skipped; the head before the colon must be one
// word or "never" plus one word, so "core: os util" gives below["core"] = {os, util}. Repeated
// heads merge their words into one set.
Table ReadTable(const std::string& text, std::vector<std::string>& problems) {
  Table table;
  std::istringstream in(text);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    line = line.substr(0, line.find('#'));
    if (Words(line).empty()) continue;
    const size_t colon = line.find(':');
    // Without a colon the head is read from an empty string, so the line fails the check below and
    // is reported by its number.
    std::vector<std::string> head = Words(line.substr(0, colon == std::string::npos ? 0 : colon));
    const bool never = head.size() == 2 && head[0] == "never";
    if (colon == std::string::npos || !(head.size() == 1 || never)) {
      problems.push_back("table line " + std::to_string(number) + ": expected 'folder: folders'");
      continue;
    }
    auto& entry = never ? table.never[head[1]] : table.below[head[0]];
    for (const std::string& w : Words(line.substr(colon + 1))) entry.insert(w);
  }
  return table;
}

// Every folder a folder may include: the closure of the table's lines.
std::map<std::string, std::set<std::string>> Reach(const Table& table, std::vector<std::string>& problems) {
  // A depth-first walk from each folder's named folders, where seen doubles as the result; a: b
  // with b: c gives reach[a] = {b, c}. Only folders with a table line get an entry, which is what
  // lets CheckIncludes call reach.at on FolderOf's result.
  std::map<std::string, std::set<std::string>> reach;
  for (const auto& [folder, lower] : table.below) {
    std::set<std::string>& seen = reach[folder];
    std::vector<std::string> todo(lower.begin(), lower.end());
    while (!todo.empty()) {
      const std::string next = todo.back();
      todo.pop_back();
      if (!seen.insert(next).second) continue;
      if (!table.below.count(next)) problems.push_back("table: " + folder + " names " + next + ", which has no line");
      else for (const std::string& w : table.below.at(next)) todo.push_back(w);
    }
    // A folder found in its own reach means the lines loop back to it, for example a: b and b: a.
    if (seen.count(folder)) problems.push_back("table: a circle leads from " + folder + " back to itself");
  }
  return reach;
}

// The table's folder a directory (relative to the root, '/'-separated) belongs to; empty when none.
std::string FolderOf(const Table& table, std::string dir) {
  // Strips trailing path parts until a table folder matches, so "app/ui/widgets" tries "app/ui"
  // and then "app".
  for (;;) {
    if (table.below.count(dir)) return dir;
    const size_t slash = dir.rfind('/');
    if (slash == std::string::npos) return {};
    dir.resize(slash);
  }
}

// The added "/" keeps "app" from covering "apps".
bool Within(const std::string& dir, const std::string& folder) {
  return dir == folder || dir.rfind(folder + "/", 0) == 0;
}

}  // namespace

std::vector<std::string> CheckIncludes(const fs::path& source_root, const std::string& table_text) {
  std::vector<std::string> problems;
  const Table table = ReadTable(table_text, problems);
  const auto reach = Reach(table, problems);
  // Only quoted includes match; angle-bracket includes are never checked.
  const std::regex include_line(R"(^\s*#\s*include\s*"([^"]+)\")");
  std::set<std::string> unknown;
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(source_root)) {
    const std::string ext = entry.path().extension().string();
    if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(entry.path());
  }
  // Sorting gives the problems a stable order from run to run.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    const std::string name = file.lexically_relative(source_root).generic_string();
    const std::string dir = file.parent_path().lexically_relative(source_root).generic_string();
    const std::string from = FolderOf(table, dir);
    if (from.empty()) {
      // Each unnamed directory is reported once, however many files it holds.
      if (unknown.insert(dir).second) problems.push_back(dir + ": a folder the table does not name");
      continue;
    }
    std::ifstream in(file);
    std::smatch m;
    for (std::string line; std::getline(in, line);) {
      if (!std::regex_search(line, m, include_line)) continue;
      const std::string target = m[1];
      if (!fs::exists(source_root / target)) continue;  // beside the file, generated or a system header
      const std::string to_dir = fs::path(target).parent_path().generic_string();
      const std::string to = FolderOf(table, to_dir);
      if (to.empty()) continue;  // reported as an unknown folder with its own files
      // Bans compare real directories rather than table folders, so a never line may name a
      // subfolder deeper than any table line.
      for (const auto& [inner, banned] : table.never)
        for (const std::string& b : banned)
          if (Within(dir, inner) && Within(to_dir, b))
            problems.push_back(name + ": includes " + target + ", but " + inner + " never includes " + b);
      // An include within the file's own table folder is always allowed; any other target folder
      // must be in the closure.
      if (to != from && !reach.at(from).count(to))
        problems.push_back(name + ": includes " + target + ", but " + from + " may not include " + to);
    }
  }
  return problems;
}

}  // namespace layers
