#pragma once
// Why a file could not be used, in parts: which file, where in it, and what is wrong. The file-format
// readers return it; whoever shows it to the user words the message from the parts.
#include <string>

namespace formats {

struct FileError {
  std::string File;   // the path as the caller named it; empty for bytes that came from no file
  std::string Where;  // the place in the file ("line 12", "byte 40"); empty when it is the whole file
  std::string What;   // what is wrong, in English
};

// "<file>: <where>: <what>", leaving out the parts that are empty.
std::string Describe(const FileError& error);

}  // namespace formats
