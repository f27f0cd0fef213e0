/*
 * Encodes an Image as PNG in memory with stb_image_write, whose output arrives in chunks that a
 * callback appends to a string; WritePng then stores that string as a whole file.
 */
#include "platform/gfx/image.h"

#include <string>

#include "platform/os/file.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace gfx {

namespace {
void AppendBytes(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}
}  // namespace

std::string EncodePng(const Image& image, bool alpha) {
  if (image.Empty()) return {};
  const int channels = alpha ? 4 : 3;
  // Each 0xAARRGGBB pixel becomes R, G, B (then A) bytes; for example, 0x80112233 becomes 11 22
  // 33, plus 80 with alpha.
  std::vector<unsigned char> bytes(image.Pixels.size() * static_cast<size_t>(channels));
  for (size_t i = 0; i < image.Pixels.size(); ++i) {
    const std::uint32_t p = image.Pixels[i];
    unsigned char* out = &bytes[i * static_cast<size_t>(channels)];
    out[0] = static_cast<unsigned char>(p >> 16);
    out[1] = static_cast<unsigned char>(p >> 8);
    out[2] = static_cast<unsigned char>(p);
    if (alpha) out[3] = static_cast<unsigned char>(p >> 24);
  }
  std::string png;
  // Rows are packed without padding, so the stride is Width times channels bytes.
  if (!stbi_write_png_to_func(AppendBytes, &png, image.Width, image.Height, channels, bytes.data(), image.Width * channels))
    return {};
  return png;
}

bool WritePng(const Image& image, std::string_view path, os::LastLink link) {
  const std::string png = EncodePng(image, false);
  // An empty encoding (empty image or failed encode) returns false before any file is touched.
  return !png.empty() && os::WriteWholeFile(path, png, link);
}

}  // namespace gfx
