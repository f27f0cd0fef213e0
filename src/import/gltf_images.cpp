/*
 * Takes an image's encoded bytes out of a loaded glTF model and accepts them only when they are
 * PNG or JPEG that the texture decoder can read. KeepImageBytes serves as the loader's image
 * callback and keeps the raw bytes of URI images undecoded. ImageBytes later takes those bytes, or
 * the checked buffer view's bytes, chooses the extension from the leading signature and decodes
 * once as a test.
 */
#include "import/gltf_images.h"

#include <tiny_gltf.h>

#include "import/gltf_accessors.h"
#include "formats/texture/texture_file.h"

namespace gltf {

bool KeepImageBytes(tinygltf::Image* image, int, std::string*, std::string*, int, int, const unsigned char* bytes,
                    int size, void*) {
  // A buffer view's bytes are not looked at here: the loader does not check the view against its buffer.
  if (image->bufferView < 0 && bytes && size > 0) image->image.assign(bytes, bytes + size);
  // Returning true lets loading continue for every image; any problem is reported later by
  // ImageBytes.
  return true;
}

std::optional<EncodedImage> ImageBytes(const tinygltf::Model& model, int index, std::string* error) {
  const std::string what = "image " + std::to_string(index);
  if (index < 0 || static_cast<std::size_t>(index) >= model.images.size()) {
    if (error) *error = what + " does not exist";
    return std::nullopt;
  }
  const tinygltf::Image& image = model.images[static_cast<std::size_t>(index)];
  // An empty or data: URI is not quoted in messages, while any other URI is named next to the
  // index.
  const std::string named = image.uri.empty() || image.uri.rfind("data:", 0) == 0 ? what : what + " ('" + image.uri + "')";
  EncodedImage out;
  if (image.bufferView >= 0) {
    const auto view = BufferViewBytes(model, image.bufferView, named, error);
    if (!view) return std::nullopt;
    out.Bytes = std::string(*view);
  } else {
    out.Bytes.assign(image.image.begin(), image.image.end());
  }
  if (out.Bytes.empty()) {
    if (error) *error = named + " is missing";
    return std::nullopt;
  }
  if (out.Bytes.rfind("\x89PNG", 0) == 0) {
    out.Extension = ".png";
  } else if (out.Bytes.rfind("\xFF\xD8\xFF", 0) == 0) {
    out.Extension = ".jpg";
  } else {
    if (error) *error = named + " is neither PNG nor JPEG";
    return std::nullopt;
  }
  // The decoded texture is discarded: only success matters here, and out keeps the encoded bytes.
  const gfx::TextureResult decoded = gfx::DecodeTexture(out.Bytes);
  if (const auto* failure = std::get_if<gfx::TextureError>(&decoded)) {
    if (error) *error = named + " cannot be read: " + gfx::TextureErrorText(*failure);
    return std::nullopt;
  }
  return out;
}

}  // namespace gltf
