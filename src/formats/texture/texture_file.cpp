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
  }
  return "unknown texture error";
}

TextureResult DecodeTexture(std::string_view bytes, std::string* warning) {
  using namespace texture_detail;
  const auto startsWith = [bytes](Bytes prefix) { return bytes.substr(0, prefix.size()) == prefix; };
  if (startsWith("DDS ")) return DecodeDds(bytes);
  if (startsWith("\x89PNG")) return DecodePng(bytes);
  if (startsWith("\xFF\xD8")) return DecodeJpeg(bytes, warning);
  if (startsWith("BM")) return DecodeWithStb(bytes, StbFormat::Bmp);
  if (LooksLikeTga(bytes)) return DecodeWithStb(bytes, StbFormat::Tga);
  return TextureError::UnknownFormat;
}

TextureResult LoadTextureFile(std::string_view path, std::string* warning) {
  const std::optional<std::string> bytes = os::ReadWholeFile(path);
  if (!bytes) return TextureError::CannotRead;
  return DecodeTexture(*bytes, warning);
}

}  // namespace gfx
