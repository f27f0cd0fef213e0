#include "formats/texture/texture_loader.h"

#include <string>
#include <variant>

#include "formats/texture/texture_cache.h"
#include "formats/texture/texture_file.h"

namespace gfx {

TextureLoad LoadTexture(Device& device, std::string_view path) {
  if (path.empty()) return {};
  const std::optional<TextureFileKey> key = KeyOfTextureFile(device, path);
  if (key) {
    if (std::shared_ptr<Texture> texture = FindSharedTexture(*key)) return {std::move(texture), std::nullopt, std::nullopt};
  }
  std::string warning;
  TextureResult result = LoadTextureFile(path, &warning);
  if (const auto* error = std::get_if<TextureError>(&result))
    return {nullptr, formats::FileError{std::string(path), {}, TextureErrorText(*error)}, std::nullopt};
  std::shared_ptr<Texture> texture = device.CreateTexture(std::move(std::get<Image>(result)));
  if (!texture)
    return {nullptr, formats::FileError{std::string(path), {}, "the device cannot make the texture"}, std::nullopt};
  if (key) KeepSharedTexture(*key, texture);
  std::optional<formats::FileError> noted;
  if (!warning.empty()) noted = formats::FileError{std::string(path), {}, std::move(warning)};
  return {std::move(texture), std::nullopt, std::move(noted)};
}

std::shared_ptr<Texture> CreateTextureFromFile(Device& device, std::string_view path) {
  return LoadTexture(device, path).Texture;
}

}  // namespace gfx
