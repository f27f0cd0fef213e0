/*
 * Builds small ZIP archives byte by byte and checks formats::ReadZip against them: stored and
 * deflated entries come back with their names and bytes and folder entries are dropped, while
 * damaged archives or ones past the limits are refused with a FileError whose Where names the
 * entry at fault and whose What carries the reason. Zip lays out each entry's local header and
 * data, then the central directory, then the end record. Entry lets a test make the headers lie
 * about size, checksum or flags.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "formats/zip_archive.h"

namespace {

std::uint32_t Crc32(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : bytes) {
    crc ^= c;
    // 0u - (crc & 1) is all ones when the low bit is set and 0 otherwise, so the reflected
    // polynomial is folded in without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Writes v little-endian, low byte first, as ZIP fields are stored.
void Put16(std::string& out, unsigned v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// One file of a test archive; the fields a damaged archive lies in can be set apart from the data.
struct Entry {
  std::string Name, Bytes;
  bool Deflate = false;  // a raw deflate stream of one stored block
  std::uint32_t DeclaredSize = 0xFFFFFFFEu;  // else the size of Bytes
  std::uint32_t Crc = 0;                     // 0: the right one
  unsigned Flags = 0;
};

std::string Zip(const std::vector<Entry>& entries) {
  std::string out, directory;
  for (const Entry& e : entries) {
    std::string data = e.Bytes;
    if (e.Deflate) {
      // A stored deflate block: header byte 1 marks the final block of type stored, then the
      // length and its one's complement, then the bytes as they are.
      data = std::string(1, '\x01');
      Put16(data, static_cast<unsigned>(e.Bytes.size()));
      Put16(data, static_cast<unsigned>(~e.Bytes.size() & 0xFFFF));
      data += e.Bytes;
    }
    // The declared size goes into the uncompressed-size field; a wrong one lets a test claim more
    // bytes than the stream inflates to.
    const std::uint32_t size = e.DeclaredSize != 0xFFFFFFFEu ? e.DeclaredSize : static_cast<std::uint32_t>(e.Bytes.size());
    const std::uint32_t crc = e.Crc != 0 ? e.Crc : Crc32(e.Bytes);
    // The local header's offset, which the central directory entry points back to.
    const auto at = static_cast<std::uint32_t>(out.size());
    auto header = [&](std::string& h, bool central) {
      Put32(h, central ? 0x02014b50 : 0x04034b50);
      // The central header has an extra leading version field and, after the name and extra
      // lengths, comment length, disk, attribute fields and the local header's offset.
      if (central) Put16(h, 20);
      Put16(h, 20);
      Put16(h, e.Flags);
      Put16(h, e.Deflate ? 8 : 0);
      Put32(h, 0);  // time and date
      Put32(h, crc);
      Put32(h, static_cast<std::uint32_t>(data.size()));
      Put32(h, size);
      Put16(h, static_cast<unsigned>(e.Name.size()));
      Put16(h, 0);
      if (central) {
        Put16(h, 0);
        Put16(h, 0);
        Put16(h, 0);
        Put32(h, 0);
        Put32(h, at);
      }
      h += e.Name;
    };
    header(out, false);
    out += data;
    header(directory, true);
  }
  const auto directory_at = static_cast<std::uint32_t>(out.size());
  out += directory;
  // End of central directory record: disk numbers, entry counts, directory size and offset, and no
  // comment.
  Put32(out, 0x06054b50);
  Put32(out, 0);
  Put16(out, static_cast<unsigned>(entries.size()));
  Put16(out, static_cast<unsigned>(entries.size()));
  Put32(out, static_cast<std::uint32_t>(directory.size()));
  Put32(out, directory_at);
  Put16(out, 0);
  return out;
}

// The tests' error texts expect 1000, 1500 and 8 as the limits on one file's size, all files' size
// and the file count.
constexpr formats::ZipLimits kLimits{1000, 1500, 8};

std::variant<std::vector<formats::ZipFile>, formats::FileError> Read(const std::string& zip) {
  return formats::ReadZip(std::span(reinterpret_cast<const std::uint8_t*>(zip.data()), zip.size()), kLimits);
}

TEST(ZipArchive, StoredAndDeflatedFilesKeepTheirNamesAndBytesAndFoldersAreLeftOut) {
  const std::string sjis_name = "dir10/\x83\x65\x83\x4c\x83\x58\x83\x60\x83\x83.bmp";  // bytes as written
  // dir10/ is a folder entry with no bytes and is left out, so only two files come back.
  const auto read = Read(Zip({{"dir10/", ""}, {"dir10/env.ini", "[Env]\r\n"}, {sjis_name, "BMxx", true}}));
  ASSERT_TRUE(std::holds_alternative<std::vector<formats::ZipFile>>(read));
  const auto& files = std::get<std::vector<formats::ZipFile>>(read);
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].Name, "dir10/env.ini");
  EXPECT_EQ(files[0].Bytes, "[Env]\r\n");
  EXPECT_EQ(files[1].Name, sjis_name);
  EXPECT_EQ(files[1].Bytes, "BMxx");
}

TEST(ZipArchive, DamagedOrOversizedArchivesAreRefusedNamingTheFile) {
  const std::string big(600, 'x');
  struct Case {
    const char* Label;
    std::string Zip;
    std::string Where, What;  // What: a part of the message
  };
  std::string truncated = Zip({{"a.x", "hello world"}});
  // A local header's fixed part is 30 bytes, so this cuts the name and the first data bytes, and
  // the end record's directory offset now lies 5 bytes past the directory.
  truncated.erase(30, 5);  // the data is cut; the directory still says where it was
  // Three 600-byte files pass 1500 only with the third, so c is named; nine entries pass the limit
  // of 8; Flags 1 marks encryption; a declared size of 0xFFFFFFFF signals ZIP64; the deflated case
  // declares 9 bytes where the stream holds 5.
  const std::vector<Case> cases = {
      {"not a zip", "just some text that is long enough to be looked at", "", "not a zip"},
      {"a file over the limit", Zip({{"sys/huge.dds", "DDS ", false, 1001}}), "sys/huge.dds", "larger than 1000"},
      {"all files over the limit", Zip({{"a", big}, {"b", big}, {"c", big}}), "c", "more than 1500"},
      {"too many files", Zip(std::vector<Entry>(9, Entry{"f", "1"})), "", "more than 8 files"},
      {"a wrong checksum", Zip({{"a.x", "hello", false, 0xFFFFFFFEu, 1234}}), "a.x", "checksum"},
      {"a deflated file shorter than it says", Zip({{"a.x", "hello", true, 9}}), "a.x", "inflate"},
      {"an encrypted file", Zip({{"a.x", "hello", false, 0xFFFFFFFEu, 0, 1}}), "a.x", "encrypted"},
      {"a ZIP64 size", Zip({{"a.x", "hello", false, 0xFFFFFFFFu}}), "a.x", "ZIP64"},
      {"a cut archive", truncated, "", "directory"},
  };
  for (const Case& c : cases) {
    const auto read = Read(c.Zip);
    ASSERT_TRUE(std::holds_alternative<formats::FileError>(read)) << c.Label;
    const auto& error = std::get<formats::FileError>(read);
    EXPECT_EQ(error.Where, c.Where) << c.Label;
    EXPECT_NE(error.What.find(c.What), std::string::npos) << c.Label << ": " << error.What;
  }
}

}  // namespace
