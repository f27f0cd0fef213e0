#pragma once
// Scene folders made to hurt whoever opens them, derived from the small demo: links that lead out of
// the folder, files that claim to be huge, pictures that decode to hundreds of megabytes, endless
// lines. Each is planted in a fresh copy of the small demo (root) beside a folder of someone's own
// files (outside) that nothing may touch.
#include <functional>
#include <string>
#include <vector>

namespace test {

struct HostileFolder {
  std::string Name;
  std::function<void(const std::string& root, const std::string& outside)> Plant;
  std::string ExpectedError;  // part of the text (an error shown, an export line) the viewer must give
};

std::vector<HostileFolder> HostileFolders();

// The files a person keeps outside the scene folder, as Plant finds them in outside.
void WriteOwnFiles(const std::string& outside);

}  // namespace test
