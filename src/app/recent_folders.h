#pragma once
// The start folders opened last, newest first, kept between runs in a small text file of the user's
// configuration folder (one absolute path a line), for File > Open Recent.
#include <cstddef>
#include <string>
#include <vector>

inline constexpr std::size_t kRecentFolders = 8;

// $XDG_CONFIG_HOME/korvel-view/recent-folders.txt; empty when the user has no configuration folder.
std::string RecentFoldersFile();

// The folders the file lists, at most kRecentFolders; lines that are no absolute path, and repeats,
// are skipped. Nothing when the file is missing or unreadable.
std::vector<std::string> ReadRecentFolders(const std::string& file);

// Puts folder first in the file (creating it and its folder), keeping the others after it up to
// kRecentFolders. False when it could not be written; the file is then as it was.
bool RememberRecentFolder(const std::string& file, const std::string& folder);
