#include "formats/texture/texture_decoders.h"

#include <squish.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/file.h"

// stb_image reads BMP and TGA. Every allocation it makes goes through StbAllocate, which
// refuses anything larger than an honest file of the announced size needs.
namespace gfx {
namespace {
thread_local std::size_t tStbAllocationLimit = 0;
void* StbAllocate(std::size_t size) { return size > tStbAllocationLimit ? nullptr : std::malloc(size); }
[[maybe_unused]] void* StbReallocate(void* p, std::size_t size) { return size > tStbAllocationLimit ? nullptr : std::realloc(p, size); }
}  // namespace
}  // namespace gfx

#define STBI_MALLOC(size) ::gfx::StbAllocate(size)
#define STBI_REALLOC(p, size) ::gfx::StbReallocate(p, size)
#define STBI_FREE(p) std::free(p)
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_MAX_DIMENSIONS 8192
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wpedantic"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace gfx::texture_detail {

static_assert(STBI_MAX_DIMENSIONS == kMaxTextureSide);

Image FromRgba(const unsigned char* rgba, int width, int height) {
  Image image(width, height);
  for (std::size_t i = 0; i < image.Pixels.size(); ++i) {
    const unsigned char* p = rgba + i * 4;
    image.Pixels[i] = Argb(p[3], p[0], p[1], p[2]);
  }
  return image;
}

namespace {

// Windows programs write 32-bit BMPs (and TGAs) whose alpha bytes are all zero although the picture
// is meant to be opaque; a texture that is transparent everywhere is never what such a file means.
bool AlphaAllZero(const unsigned char* rgba, std::size_t pixels) {
  for (std::size_t i = 0; i < pixels; ++i)
    if (rgba[i * 4 + 3] != 0) return false;
  return true;
}

TextureError StbError() {
  const char* reason = stbi_failure_reason();
  return reason != nullptr && std::strcmp(reason, "too large") == 0 ? TextureError::TooLarge : TextureError::Corrupt;
}

struct StbLimitScope {
  explicit StbLimitScope(std::size_t limit) { tStbAllocationLimit = limit; }
  ~StbLimitScope() { tStbAllocationLimit = 0; }
  StbLimitScope(const StbLimitScope&) = delete;
  StbLimitScope& operator=(const StbLimitScope&) = delete;
};

}  // namespace

TextureResult DecodeWithStb(Bytes bytes, StbFormat format) {
  CheckResult checked;
  switch (format) {
    case StbFormat::Bmp: checked = CheckBmp(bytes); break;
    case StbFormat::Tga: checked = CheckTga(bytes); break;
  }
  if (checked) return *checked;
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return TextureError::TooLarge;
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int length = static_cast<int>(bytes.size());

  int width = 0, height = 0, channels = 0;
  {
    const StbLimitScope limit(std::size_t{1} << 20);  // the decoder's own state
    if (!stbi_info_from_memory(data, length, &width, &height, &channels)) return StbError();
  }
  if (format == StbFormat::Bmp && height < 0) height = -std::max(height, -kMaxTextureSide);  // top-down rows
  if (!SizeFits(static_cast<std::uint64_t>(std::max(width, 0)), static_cast<std::uint64_t>(std::max(height, 0))))
    return TextureError::TooLarge;

  // The largest buffer an honest file needs, with room to spare: the picture at four bytes a pixel and
  // a converted copy of it, or the file's data gathered in one piece.
  const std::size_t padded = (static_cast<std::size_t>(width) + 64) * (static_cast<std::size_t>(height) + 64);
  const StbLimitScope limit(std::max(padded * 16, bytes.size() * 2) + (std::size_t{1} << 20));
  int w = 0, h = 0;
  const std::unique_ptr<stbi_uc, void (*)(void*)> rgba(stbi_load_from_memory(data, length, &w, &h, &channels, 4),
                                                       stbi_image_free);
  if (!rgba) return StbError();
  if (w != width || h != height) return TextureError::Corrupt;
  Image image = FromRgba(rgba.get(), w, h);
  if ((format == StbFormat::Bmp || format == StbFormat::Tga) && AlphaAllZero(rgba.get(), image.Pixels.size()))
    for (std::uint32_t& pixel : image.Pixels) pixel |= 0xFF000000;
  return image;
}

}  // namespace gfx::texture_detail
