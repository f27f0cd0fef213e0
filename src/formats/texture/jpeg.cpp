// JPEG through libjpeg-turbo, the library most JPEG files are written and checked with: a file decodes
// as libjpeg decodes it, damaged data included, and its warnings are kept for the tools.
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

#include "formats/texture/texture_decoders.h"

namespace gfx::texture_detail {
namespace {

// A progressive file may split its data into many scans, and libjpeg walks the whole picture for
// each: a small file of a thousand scans takes many seconds. Real encoders write a few dozen at most.
constexpr int kMaxScans = 100;
// Damaged data gives one warning per place; a file that is mostly damage is refused.
constexpr long kMaxWarnings = 100;
// What libjpeg may take besides the output picture: the coefficients of a progressive file of the
// largest picture allowed, with room for its tables.
constexpr long kMaxDecoderMemory = 512L << 20;

// The error handler's state: libjpeg finds it through its error manager, the first member.
struct JpegErrors {
  jpeg_error_mgr Manager;
  std::jmp_buf Exit;
  int FirstWarning = 0;  // message code, 0 when there was none
  char FirstWarningText[JMSG_LENGTH_MAX] = {};
  bool Ended = false;      // the data ended before the image did
  bool TooManyScans = false;
};

JpegErrors& ErrorsOf(j_common_ptr info) { return *reinterpret_cast<JpegErrors*>(info->err); }

[[noreturn]] void ErrorExit(j_common_ptr info) { std::longjmp(ErrorsOf(info).Exit, 1); }

void EmitMessage(j_common_ptr info, int level) {
  if (level >= 0) return;  // trace messages
  JpegErrors& errors = ErrorsOf(info);
  const int code = info->err->msg_code;
  if (code == JWRN_JPEG_EOF) errors.Ended = true;
  if (errors.FirstWarning == 0 && code != JWRN_JPEG_EOF) {
    errors.FirstWarning = code;
    info->err->format_message(info, errors.FirstWarningText);
  }
  if (++info->err->num_warnings > kMaxWarnings) ErrorExit(info);
}

void OutputMessage(j_common_ptr) {}  // nothing goes to the terminal

void CheckScans(j_common_ptr info) {
  const auto* decoder = reinterpret_cast<j_decompress_ptr>(info);
  if (decoder->input_scan_number > kMaxScans) {
    ErrorsOf(info).TooManyScans = true;
    ErrorExit(info);
  }
}

TextureError ErrorOf(const JpegErrors& errors) {
  if (errors.TooManyScans) return TextureError::TooMuchWork;
  if (errors.Ended) return TextureError::Truncated;
  switch (errors.Manager.msg_code) {
    case JERR_EMPTY_IMAGE: return TextureError::TooLarge;
    case JERR_BAD_PRECISION:
    case JERR_CONVERSION_NOTIMPL: return TextureError::UnsupportedFormat;
    default: return TextureError::Corrupt;
  }
}

}  // namespace

// The frame header's sides, when one comes before the first scan; read here from the bytes, so that a
// file claiming a huge picture is refused before libjpeg starts.
std::optional<Sides> StatedJpegSides(Bytes b) {
  for (std::size_t at = 2; b.size() - at >= 4;) {
    if (Byte(b, at) != 0xFF) return std::nullopt;  // damaged: libjpeg decides
    const std::uint32_t marker = Byte(b, at + 1);
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0xDA) return std::nullopt;  // a scan before any frame: libjpeg decides
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // markers without a segment
      at += 2;
      continue;
    }
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (b.size() - at < 9) return std::nullopt;
      return Sides{Be16(b, at + 7), Be16(b, at + 5)};
    }
    const std::size_t next = at + 2 + Be16(b, at + 2);
    if (next > b.size()) return std::nullopt;  // cut short: libjpeg decides
    at = next;
  }
  return std::nullopt;
}

namespace {

bool FrameSizeFits(Bytes b) {
  const std::optional<Sides> sides = StatedJpegSides(b);
  return !sides || SizeFits(sides->Width, sides->Height);
}

// Adobe's CMYK and YCCK files store their inks inverted: full ink is 0.
std::uint32_t FromInvertedCmyk(const unsigned char* p) {
  const auto ink = [k = p[3]](unsigned char c) { return static_cast<std::uint32_t>(c * k + 127) / 255; };
  return Argb(0xFF, ink(p[0]), ink(p[1]), ink(p[2]));
}

// What the decoder works on, in the caller's frame: longjmp leaves Decode's frame, whose locals would
// be indeterminate afterwards, and would skip the destructors of any it had.
struct JpegJob {
  Bytes File;
  jpeg_decompress_struct Info{};
  jpeg_progress_mgr Progress{};
  JpegErrors Errors{};
  std::vector<unsigned char> Row;
  Image Picture;
  std::optional<TextureError> Refused;
};

// Memory for the picture, taken outside the frame that calls setjmp: that frame may hold nothing
// that needs a cleanup when an exception passes (WebAssembly's exceptions allow no such frame), so
// this stays a call of its own.
[[gnu::noinline]] void MakePicture(JpegJob& job, int width, int height) {
  job.Picture = Image(width, height);
  job.Row.resize(static_cast<std::size_t>(width) * 4);
}

// False with the reason in job.Errors or job.Refused when the file gives no picture.
bool Decode(JpegJob& job) {
  jpeg_decompress_struct& info = job.Info;
  JpegErrors& errors = job.Errors;
  info.err = jpeg_std_error(&errors.Manager);
  errors.Manager.error_exit = ErrorExit;
  errors.Manager.emit_message = EmitMessage;
  errors.Manager.output_message = OutputMessage;
  if (setjmp(errors.Exit) != 0) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  info.mem->max_memory_to_use = kMaxDecoderMemory;
  job.Progress.progress_monitor = CheckScans;
  info.progress = &job.Progress;
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(job.File.data()),
               static_cast<unsigned long>(job.File.size()));
  jpeg_read_header(&info, TRUE);
  if (errors.Ended) ErrorExit(reinterpret_cast<j_common_ptr>(&info));
  if (!SizeFits(info.image_width, info.image_height)) {
    job.Refused = TextureError::TooLarge;
  } else if (info.arith_code) {
    job.Refused = TextureError::UnsupportedFormat;  // browsers and most viewers do not read these
  }
  if (job.Refused) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;  // four bytes a pixel either way
  jpeg_start_decompress(&info);
  const auto width = static_cast<int>(info.output_width);
  MakePicture(job, width, static_cast<int>(info.output_height));
  while (info.output_scanline < info.output_height) {
    const auto y = static_cast<int>(info.output_scanline);
    JSAMPROW row = job.Row.data();
    if (jpeg_read_scanlines(&info, &row, 1) != 1) ErrorExit(reinterpret_cast<j_common_ptr>(&info));
    for (int x = 0; x < width; ++x) {
      const unsigned char* p = job.Row.data() + static_cast<std::size_t>(x) * 4;
      job.Picture.At(x, y) = cmyk ? FromInvertedCmyk(p) : Argb(0xFF, p[2], p[1], p[0]);
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return !errors.Ended;
}

}  // namespace

TextureResult DecodeJpeg(Bytes bytes, std::string* warning) {
  if (!FrameSizeFits(bytes)) return TextureError::TooLarge;
  JpegJob job;
  job.File = bytes;
  if (!Decode(job)) return job.Refused ? *job.Refused : ErrorOf(job.Errors);
  if (warning != nullptr && job.Errors.FirstWarning != 0) *warning = job.Errors.FirstWarningText;
  return std::move(job.Picture);
}

}  // namespace gfx::texture_detail
