/*
 * Unpacks a ZIP archive held in memory into the names and contents of its files. ReadZip finds the
 * end-of-directory record with FindEnd, walks the central directory, and follows each file entry
 * to its local header and data. That data is copied if stored or inflated if deflated, then
 * checked against the directory's CRC-32. Folders are skipped; ZIP64, encryption and other methods
 * are refused; offsets and sizes are checked against the archive, and the limits are applied
 * before anything is unpacked.
 */
#include "formats/zip_archive.h"

#include <zlib.h>

#include <optional>

namespace formats {

namespace {

constexpr std::uint32_t kEndSignature = 0x06054b50, kCentralSignature = 0x02014b50, kLocalSignature = 0x04034b50;
constexpr std::size_t kEndSize = 22, kCentralSize = 46, kLocalSize = 30;
constexpr std::size_t kMaxCommentSize = 0xFFFF;
constexpr std::uint16_t kStored = 0, kDeflated = 8;
constexpr std::uint16_t kEncryptedFlag = 1;

// Little-endian reads; callers keep the bytes read within the span.
std::uint16_t U16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(U16(b, at)) | (static_cast<std::uint32_t>(U16(b, at + 2)) << 16);
}

FileError Fail(std::string where, std::string what) { return FileError{"", std::move(where), std::move(what)}; }

// The end-of-directory record: the last signature within the comment's reach of the end.
std::optional<std::size_t> FindEnd(std::span<const std::uint8_t> b) {
  if (b.size() < kEndSize) return std::nullopt;
  // The record starts at most 65535 comment bytes before the last place it can fit: in a 100-byte
  // archive the search covers starts 78 down to 0.
  const std::size_t lowest = b.size() - kEndSize > kMaxCommentSize ? b.size() - kEndSize - kMaxCommentSize : 0;
  // Searching downward returns the signature nearest the end.
  for (std::size_t at = b.size() - kEndSize + 1; at-- > lowest;)
    if (U32(b, at) == kEndSignature) return at;
  return std::nullopt;
}

// Inflates raw deflate data into exactly size bytes; false when it gives more, fewer or is damaged.
bool Inflate(std::span<const std::uint8_t> in, std::size_t size, std::string& out) {
  out.assign(size, '\0');
  z_stream z{};
  // Negative window bits select raw deflate, which is how zip entries store their data.
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
  z.next_in = const_cast<Bytef*>(in.data());
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(size);
  int result = Z_OK;
  while (result == Z_OK) result = inflate(&z, Z_FINISH);
  const bool whole = result == Z_STREAM_END && z.total_out == size;
  // A declared size of 0 with data still to come is a lie, as is output beyond the declared size.
  inflateEnd(&z);
  return whole;
}

}  // namespace

std::variant<std::vector<ZipFile>, FileError> ReadZip(std::span<const std::uint8_t> b, const ZipLimits& limits) {
  const auto end = FindEnd(b);
  if (!end) return Fail("", "not a zip archive (no directory at its end)");
  const std::uint16_t count = U16(b, *end + 10);
  const std::uint32_t directory_size = U32(b, *end + 12), directory_at = U32(b, *end + 16);
  // All-ones values mean the real numbers are kept in ZIP64 records.
  if (directory_at == 0xFFFFFFFFu || count == 0xFFFF) return Fail("", "a ZIP64 archive, which is not supported");
  // Adding in 64 bits keeps an offset near 4 GiB plus a size from wrapping past the check.
  if (static_cast<std::uint64_t>(directory_at) + directory_size > *end) return Fail("", "its directory lies outside the archive");
  if (count > limits.MaxFiles) return Fail("", "more than " + std::to_string(limits.MaxFiles) + " files");

  std::vector<ZipFile> files;
  std::uint64_t total = 0;
  std::size_t at = directory_at;
  const std::size_t directory_end = static_cast<std::size_t>(directory_at) + directory_size;
  for (std::uint16_t i = 0; i < count; ++i) {
    if (at + kCentralSize > directory_end || U32(b, at) != kCentralSignature) return Fail("", "its directory is damaged");
    const std::uint16_t flags = U16(b, at + 8), method = U16(b, at + 10);
    const std::uint32_t crc = U32(b, at + 16), packed = U32(b, at + 20), size = U32(b, at + 24);
    const std::uint16_t name_size = U16(b, at + 28), extra_size = U16(b, at + 30), comment_size = U16(b, at + 32);
    const std::uint32_t local_at = U32(b, at + 42);
    if (at + kCentralSize + name_size > directory_end) return Fail("", "its directory is damaged");
    std::string name(reinterpret_cast<const char*>(b.data() + at + kCentralSize), name_size);
    // The position advances even for a folder skipped below; an entry whose extra or comment runs
    // past the directory makes the next entry's check fail.
    at += kCentralSize + name_size + extra_size + comment_size;
    if (name.empty() || name.back() == '/') continue;  // a folder
    if (packed == 0xFFFFFFFFu || size == 0xFFFFFFFFu || local_at == 0xFFFFFFFFu)
      return Fail(name, "a ZIP64 entry, which is not supported");
    if (flags & kEncryptedFlag) return Fail(name, "encrypted");
    if (method != kStored && method != kDeflated) return Fail(name, "packed with a method other than deflate");
    if (size > limits.MaxFileBytes) return Fail(name, "larger than " + std::to_string(limits.MaxFileBytes) + " bytes");
    // The total uses declared sizes, so the archive is refused before anything over the limit is
    // inflated.
    total += size;
    if (total > limits.MaxTotalBytes)
      return Fail(name, "the archive holds more than " + std::to_string(limits.MaxTotalBytes) + " bytes");
    if (static_cast<std::uint64_t>(local_at) + kLocalSize > *end || U32(b, local_at) != kLocalSignature)
      return Fail(name, "damaged (no file header where the directory says)");
    // Data follows the local header's own name and extra lengths, read there rather than taken
    // from the directory.
    const std::uint64_t data_at = static_cast<std::uint64_t>(local_at) + kLocalSize + U16(b, local_at + 26) + U16(b, local_at + 28);
    if (data_at + packed > *end) return Fail(name, "truncated");
    const auto data = b.subspan(static_cast<std::size_t>(data_at), packed);
    ZipFile file{std::move(name), {}};
    if (method == kStored) {
      if (packed != size) return Fail(file.Name, "damaged (stored sizes differ)");
      file.Bytes.assign(reinterpret_cast<const char*>(data.data()), data.size());
    } else if (!Inflate(data, size, file.Bytes)) {
      return Fail(file.Name, "damaged (it does not inflate to its size)");
    }
    // The checksum covers the unpacked bytes, for stored and deflated entries alike.
    const auto sum = crc32(0L, reinterpret_cast<const Bytef*>(file.Bytes.data()), static_cast<uInt>(file.Bytes.size()));
    if (sum != crc) return Fail(file.Name, "damaged (checksum)");
    files.push_back(std::move(file));
  }
  return files;
}

}  // namespace formats
