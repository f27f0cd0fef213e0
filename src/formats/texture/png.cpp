// PNG through libpng, the library the format is defined and tested with.
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <optional>
#include <vector>

#include "formats/texture/texture_decoders.h"

namespace gfx::texture_detail {
namespace {

// Ancillary chunks libpng keeps and the size of any one it reads into memory: a file of many or huge
// ones does not make it allocate or inflate without bound.
constexpr png_uint_32 kMaxKeptChunks = 128;
constexpr png_alloc_size_t kMaxChunkBytes = 8u << 20;
// Chunks the picture does not need, some of them compressed (text, colour profiles): skipped unread.
constexpr png_byte kSkipped[] = "iCCP\0iTXt\0sPLT\0tEXt\0zTXt\0eXIf";
constexpr int kSkippedCount = 6;

// What the decoder works on, in the caller's frame: libpng's errors leave through longjmp, which
// skips destructors and leaves the decoding frame's changed locals indeterminate.
struct PngJob {
  Bytes File;
  std::size_t At = 0;
  bool Ended = false;  // libpng asked for bytes past the end
  png_structp Png = nullptr;
  png_infop Info = nullptr;
  std::vector<unsigned char> Pixels;
  std::vector<png_bytep> Rows;
  std::optional<TextureError> Refused;
};

void ReadBytes(png_structp png, png_bytep out, std::size_t count) {
  auto& job = *static_cast<PngJob*>(png_get_io_ptr(png));
  if (job.File.size() - job.At < count) {
    job.Ended = true;
    png_error(png, "the file ends early");
  }
  std::memcpy(out, job.File.data() + job.At, count);
  job.At += count;
}

void Quiet(png_structp, png_const_charp) {}

[[noreturn]] void Fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Memory for the picture, taken outside the frame that calls setjmp: that frame may hold nothing
// that needs a cleanup when an exception passes (WebAssembly's exceptions allow no such frame), so
// this stays a call of its own.
[[gnu::noinline]] void MakeRows(PngJob& job, png_uint_32 width, png_uint_32 height) {
  job.Pixels.resize(std::size_t{width} * height * 4);
  job.Rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) job.Rows[y] = job.Pixels.data() + std::size_t{y} * width * 4;
}

// Only trivially destructible locals: libpng's errors leave through longjmp.
bool Decode(PngJob& job) {
  job.Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Quiet);
  if (job.Png == nullptr) return false;
  job.Info = png_create_info_struct(job.Png);
  if (job.Info == nullptr) return false;
  if (setjmp(png_jmpbuf(job.Png)) != 0) return false;
  png_set_read_fn(job.Png, &job, ReadBytes);
  png_set_user_limits(job.Png, kMaxTextureSide, kMaxTextureSide);
  png_set_chunk_cache_max(job.Png, kMaxKeptChunks);
  png_set_chunk_malloc_max(job.Png, kMaxChunkBytes);
  png_set_keep_unknown_chunks(job.Png, PNG_HANDLE_CHUNK_NEVER, kSkipped, kSkippedCount);
  png_read_info(job.Png, job.Info);
  // Every kind of PNG becomes 8-bit RGBA.
  png_set_expand(job.Png);
  png_set_strip_16(job.Png);  // the high byte, as other viewers show 16-bit files
  png_set_gray_to_rgb(job.Png);
  png_set_add_alpha(job.Png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(job.Png);
  png_read_update_info(job.Png, job.Info);
  const png_uint_32 width = png_get_image_width(job.Png, job.Info), height = png_get_image_height(job.Png, job.Info);
  if (png_get_rowbytes(job.Png, job.Info) != std::size_t{width} * 4) png_error(job.Png, "not RGBA");
  MakeRows(job, width, height);
  png_read_image(job.Png, job.Rows.data());
  // Not png_read_end: it would inflate whatever compressed data follows the picture, without bound,
  // only to warn about it. The chunks up to IEND were walked before.
  return true;
}

// The chunk structure, walked before libpng reads anything: every chunk whole within the file, IHDR
// first with sides that may be decoded, up to IEND. Nothing when it is sound.
std::optional<TextureError> CheckChunks(Bytes b) {
  static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
  if (b.size() < 8) return TextureError::Truncated;
  if (b.substr(0, 8) != Bytes(kSignature, 8)) return TextureError::Corrupt;
  for (std::size_t at = 8;;) {
    if (b.size() - at < 8) return TextureError::Truncated;
    const std::uint64_t length = Be32(b, at);
    const Bytes type = b.substr(at + 4, 4);
    if (length > 0x7FFFFFFF) return TextureError::Corrupt;
    if (b.size() - at - 8 < length + 4) return TextureError::Truncated;  // data and CRC
    if (at == 8) {
      if (type != "IHDR" || length < 13) return TextureError::Corrupt;
      if (!SizeFits(Be32(b, 16), Be32(b, 20))) return TextureError::TooLarge;
    }
    at += 12 + static_cast<std::size_t>(length);
    if (type == "IEND") return std::nullopt;
  }
}

}  // namespace

TextureResult DecodePng(Bytes bytes) {
  if (const std::optional<TextureError> problem = CheckChunks(bytes)) return *problem;

  PngJob job;
  job.File = bytes;
  const bool decoded = Decode(job);
  png_destroy_read_struct(&job.Png, &job.Info, nullptr);
  if (!decoded) return job.Ended ? TextureError::Truncated : TextureError::Corrupt;
  const auto width = static_cast<int>(Be32(bytes, 16)), height = static_cast<int>(Be32(bytes, 20));
  return FromRgba(job.Pixels.data(), width, height);
}

std::optional<Sides> StatedPngSides(Bytes b) {
  if (b.size() < 24) return std::nullopt;
  return Sides{Be32(b, 16), Be32(b, 20)};
}

}  // namespace gfx::texture_detail
