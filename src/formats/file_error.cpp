#include "formats/file_error.h"

namespace formats {

std::string Describe(const FileError& error) {
  std::string text;
  for (const std::string* part : {&error.File, &error.Where}) {
    if (!part->empty()) text += *part + ": ";
  }
  return text + error.What;
}

}  // namespace formats
