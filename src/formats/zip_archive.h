#pragma once
// Reads a .zip archive held in memory: the files it stores (stored or deflated), with their names'
// bytes as written. Every size is checked against the limits before anything is allocated or
// inflated, and every inflated file against its declared size and checksum.
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "formats/file_error.h"

namespace formats {

struct ZipFile {
  std::string Name;   // the path inside the archive, "/" between folders, bytes as written
  std::string Bytes;
};

struct ZipLimits {
  std::uint64_t MaxFileBytes = 0;   // any one file, unpacked
  std::uint64_t MaxTotalBytes = 0;  // all files together, unpacked
  std::uint32_t MaxFiles = 0;
};

// The archive's files in the order of its directory; folders are left out. The error's Where names
// the file inside the archive that broke the rules, when one did.
std::variant<std::vector<ZipFile>, FileError> ReadZip(std::span<const std::uint8_t> bytes, const ZipLimits& limits);

}  // namespace formats
