/*
 * Picks a decoder from the leading bytes of a texture file and runs it. The picture's size is also
 * estimated from its header without decoding. kFormats is tried in order: DDS, PNG, JPEG and BMP
 * by their magic bytes, then TGA, which has no magic number and is recognised by its header
 * values. FormatOf is the one recogniser for both DecodeTexture and DecodedTextureBytes, so the
 * budget estimate always comes from the same format that will decode the bytes. LoadTextureFile
 * reads the whole file and then follows the same path.
 */
#include "formats/texture/texture_file.h"

#include <optional>
#include <string>

#include "formats/texture/texture_decoders.h"
#include "platform/os/file.h"

namespace gfx {

const char* TextureErrorText(TextureError error) {
  switch (error) {
    case TextureError::CannotRead: return "cannot read the file";
    case TextureError::UnknownFormat: return "not a texture format the viewer reads";
    case TextureError::Truncated: return "the file ends early";
    case TextureError::UnsupportedFormat: return "unsupported pixel format or texture type";
    case TextureError::TooLarge: return "the image is empty or too large";
    case TextureError::Corrupt: return "the image data is damaged";
    case TextureError::TooMuchWork: return "the image is split into more passes than the viewer decodes";
    case TextureError::OverBudget: return "left out: the scene's memory budget is spent";
  }
  // Reached only for a value outside the enumerators, such as one cast from an integer.
  return "unknown texture error";
}

namespace {

using texture_detail::Bytes;
using texture_detail::Sides;

// One format the dispatcher knows: how its bytes are recognised, decoded and sized.
struct TextureFormat {
  // Tests the leading bytes; the table order decides which format wins on an ambiguous match.
  bool (*Recognise)(Bytes);
  // Takes the warning pointer; only the JPEG entry passes it on, and the others ignore it.
  TextureResult (*Decode)(Bytes, std::string*);
  // Sides read from the header alone, or nothing when the header does not give them up front.
  std::optional<Sides> (*StatedSides)(Bytes);
};

template <std::size_t N>
bool StartsWith(Bytes bytes, const char (&prefix)[N]) {
  // N counts the string's terminating NUL, so "DDS " compares 4 bytes; input shorter than the
  // prefix yields a shorter substr that cannot compare equal.
  return bytes.substr(0, N - 1) == Bytes(prefix, N - 1);
}

// In the order they are tried: the first that recognises the bytes reads them.
constexpr TextureFormat kFormats[] = {
    {[](Bytes b) { return StartsWith(b, "DDS "); }, [](Bytes b, std::string*) { return texture_detail::DecodeDds(b); },
     texture_detail::StatedDdsSides},
    {[](Bytes b) { return StartsWith(b, "\x89PNG"); }, [](Bytes b, std::string*) { return texture_detail::DecodePng(b); },
     texture_detail::StatedPngSides},
    {[](Bytes b) { return StartsWith(b, "\xFF\xD8"); }, texture_detail::DecodeJpeg, texture_detail::StatedJpegSides},
    {[](Bytes b) { return StartsWith(b, "BM"); },
     [](Bytes b, std::string*) { return texture_detail::DecodeWithStb(b, texture_detail::StbFormat::Bmp); },
     texture_detail::StatedBmpSides},
    {texture_detail::LooksLikeTga,
     [](Bytes b, std::string*) { return texture_detail::DecodeWithStb(b, texture_detail::StbFormat::Tga); },
     texture_detail::StatedTgaSides},
};

// Returns the first match, or nullptr when no format recognises the bytes.
const TextureFormat* FormatOf(Bytes bytes) {
  for (const TextureFormat& format : kFormats)
    if (format.Recognise(bytes)) return &format;
  return nullptr;
}

}  // namespace

TextureResult DecodeTexture(std::string_view bytes, std::string* warning) {
  const TextureFormat* format = FormatOf(bytes);
  if (!format) return TextureError::UnknownFormat;
  return format->Decode(bytes, warning);
}

std::uint64_t DecodedTextureBytes(std::string_view bytes) {
  constexpr std::uint64_t kPixelBytes = 4;
  const TextureFormat* format = FormatOf(bytes);
  // Unrecognised bytes cost nothing: DecodeTexture will refuse them with UnknownFormat.
  if (!format) return 0;
  const std::optional<Sides> sides = format->StatedSides(bytes);
  // The header gives no sides, so the largest allowed picture is charged: 4096 * 4096 * 4 =
  // 67,108,864 bytes.
  if (!sides) return kMaxTexturePixels * kPixelBytes;
  // Sides that SizeFits refuses cost 0. A 1024x512 picture costs 1024 * 512 * 4 = 2,097,152 bytes.
  return texture_detail::SizeFits(sides->Width, sides->Height) ? sides->Width * sides->Height * kPixelBytes : 0;
}

TextureResult LoadTextureFile(std::string_view path, std::string* warning) {
  const std::optional<std::string> bytes = os::ReadWholeFile(path);
  if (!bytes) return TextureError::CannotRead;
  return DecodeTexture(*bytes, warning);
}

}  // namespace gfx
