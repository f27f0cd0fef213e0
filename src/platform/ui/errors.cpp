#include "platform/ui/errors.h"

#include "platform/ui/format.h"

namespace ui {

namespace {
// The text with the argument between a prefix and a suffix.
Error Around(std::string_view prefix, std::string_view argument, std::string_view suffix) {
  std::string text;
  text.reserve(prefix.size() + argument.size() + suffix.size());
  text.append(prefix).append(argument).append(suffix);
  return Error(text);
}
// A value quoted in a message, cut to a readable length at a character boundary, with an ellipsis
// where it was cut (a damaged file can hold a line of many megabytes).
std::string Shortened(std::string_view text) {
  constexpr std::size_t kMaxChars = 64;
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;  // inside a UTF-8 character
    if (chars == kMaxChars) return std::string(text.substr(0, i)) + "…";
    ++chars;
  }
  return std::string(text);
}

}  // namespace

Error FileOpenError(std::string_view path) { return Around("ファイル ", path, " は開けません"); }

Error FileCreateError(std::string_view path) { return Around("ファイル ", path, " を作成できません"); }

Error IniWriteError(std::string_view path) { return Around("", path, " に書き込めません"); }

Error NotLoadedError(std::string_view folder) {
  return Around("フォルダ ", folder, " の設定は読み込まれていないため保存できません");
}

Error ListIndexError(long long index) {
  return Error(Format("リストのインデックスが範囲を超えています (%lld)", index));
}

Error NotIntegerError(std::string_view text) { return Around("'", Shortened(text), "' は整数ではありません"); }

Error NotFloatError(std::string_view text) { return Around("'", Shortened(text), "' は浮動小数点数ではありません"); }

}  // namespace ui
