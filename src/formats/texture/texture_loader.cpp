/*
 * Turns a path into a texture on a device and shares it through the texture cache. The cache is
 * looked up by file key first. On a miss the file is read, charged to the optional budget from its
 * header, decoded, and made on the device. It is then stored for later loads.
 */
#include "formats/texture/texture_loader.h"

#include <string>
#include <variant>

#include "formats/texture/texture_cache.h"
#include "formats/texture/texture_file.h"
#include "platform/os/file.h"

namespace gfx {

namespace {

// Decodes the file when its picture fits in the budget (when one is given), charging it there first.
TextureResult DecodeWithinBudget(std::string_view path, formats::MemoryBudget* budget, std::string* warning) {
  const std::optional<std::string> bytes = os::ReadWholeFile(path);
  if (!bytes) return TextureError::CannotRead;
  const std::uint64_t cost = budget ? DecodedTextureBytes(*bytes) : 0;
  // Charging before decoding means a file that does not fit is never decoded; LeaveOut names it in
  // the budget.
  if (budget && !budget->Charge(cost)) {
    budget->LeaveOut(path);
    return TextureError::OverBudget;
  }
  TextureResult result = DecodeTexture(*bytes, warning);
  // A failed decode gives its charge back, so only pictures that decoded stay charged.
  if (budget && std::holds_alternative<TextureError>(result)) budget->Release(cost);
  return result;
}

}  // namespace

TextureLoad LoadTexture(Device& device, std::string_view path, formats::MemoryBudget* budget) {
  if (path.empty()) return {};
  const std::optional<TextureFileKey> key = KeyOfTextureFile(device, path);
  if (key) {
    // A texture already in use is returned without reading the file or charging the budget again.
    if (std::shared_ptr<Texture> texture = FindSharedTexture(*key)) return {std::move(texture), std::nullopt, std::nullopt};
  }
  std::string warning;
  TextureResult result = DecodeWithinBudget(path, budget, &warning);
  if (const auto* error = std::get_if<TextureError>(&result))
    return {nullptr, formats::FileError{std::string(path), {}, TextureErrorText(*error)}, std::nullopt};
  std::shared_ptr<Texture> texture = device.CreateTexture(std::move(std::get<Image>(result)));
  if (!texture)
    return {nullptr, formats::FileError{std::string(path), {}, "the device cannot make the texture"}, std::nullopt};
  // Only files with a key are shared; a path that stat could not resolve is decoded anew on every
  // load.
  if (key) KeepSharedTexture(*key, texture);
  std::optional<formats::FileError> noted;
  if (!warning.empty()) noted = formats::FileError{std::string(path), {}, std::move(warning)};
  return {std::move(texture), std::nullopt, std::move(noted)};
}

std::shared_ptr<Texture> CreateTextureFromFile(Device& device, std::string_view path) {
  // Uses no budget and drops the error and warning.
  return LoadTexture(device, path).Texture;
}

}  // namespace gfx
