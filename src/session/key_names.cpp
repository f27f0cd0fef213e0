/*
 * Converts key and shortcut names between script text and key codes. Parsing ignores case: the
 * input is upper-cased, then tried as a single letter or digit, then as a NUM or F number, then
 * against the named-key table. A shortcut is any number of Ctrl, Shift or Alt prefixes joined by
 * '+', ORed into the key code. ShortCutName strips those flags, names the key through KeyName, and
 * writes the modifiers back in a fixed order.
 */
#include "session/key_names.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>

#include "platform/ui/convert.h"

namespace session {

namespace {

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Parses the number after a prefix ("F12" -> 12) within [low, high].
std::optional<int> Suffix(const std::string& name, std::string_view prefix, int low, int high) {
  // Needs at least one character after the prefix and only digits there, so "F", "F-1" and "NUM1A"
  // are refused before conversion. "F13" and "F0" fail the range check instead.
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  for (size_t i = prefix.size(); i < name.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) return std::nullopt;
  const auto n = ui::TryStrToInt(std::string_view(name).substr(prefix.size()));
  if (!n || *n < low || *n > high) return std::nullopt;
  return n;
}

constexpr std::array<std::pair<const char*, ui::KeyCode>, 12> kNamedKeys = {{
    {"ESC", ui::key::Escape},
    {"ESCAPE", ui::key::Escape},
    {"ENTER", ui::key::Return},
    {"RETURN", ui::key::Return},
    {"SPACE", ui::key::Space},
    {"TAB", ui::key::Tab},
    {"BACKSPACE", ui::key::Back},
    {"DELETE", ui::key::Delete},
    {"LEFT", ui::key::Left},
    {"RIGHT", ui::key::Right},
    {"UP", ui::key::Up},
    {"DOWN", ui::key::Down},
}};

// The name of a key as ParseKeyName reads it; empty for a key without one.
std::string KeyName(ui::KeyCode key) {
  // Letters and digits are their own ASCII codes, matching the cast in ParseKeyName.
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return std::string(1, static_cast<char>(key));
  if (key >= ui::key::Numpad(0) && key <= ui::key::Numpad(9)) return "NUM" + std::to_string(key - ui::key::Numpad0);
  if (key >= ui::key::F(1) && key <= ui::key::F(12)) return "F" + std::to_string(key - ui::key::F1 + 1);
  for (const auto& [key_name, code] : kNamedKeys)
    if (code == key) return key_name;  // the first, shorter name of two
  return {};
}

}  // namespace

std::optional<ui::KeyCode> ParseKeyName(std::string_view raw) {
  const std::string name = Upper(raw);
  // A one-character name is tried first, so "F" alone is the F key, not a function key.
  if (name.size() == 1 && (std::isupper(static_cast<unsigned char>(name[0])) || std::isdigit(static_cast<unsigned char>(name[0]))))
    return static_cast<ui::KeyCode>(name[0]);
  if (auto n = Suffix(name, "NUM", 0, 9)) return ui::key::Numpad(*n);
  if (auto n = Suffix(name, "F", 1, 12)) return ui::key::F(*n);
  for (const auto& [key_name, code] : kNamedKeys)
    if (name == key_name) return code;
  return std::nullopt;
}

std::optional<ui::ShortCut> ParseShortCut(std::string_view raw) {
  ui::ShortCut modifiers = 0;
  std::string_view rest = raw;
  for (;;) {
    const size_t plus = rest.find('+');
    // The loop stops when no '+' is left or when the only one ends the text, so "Ctrl+" keeps
    // "CTRL+" as the key name and fails there. Repeated modifiers are accepted, but an empty or
    // unknown one, as in "+A" or "Win+A", fails the whole shortcut.
    if (plus == std::string_view::npos || plus + 1 == rest.size()) break;
    const std::string modifier = Upper(rest.substr(0, plus));
    if (modifier == "CTRL") {
      modifiers |= ui::kShortCutCtrl;
    } else if (modifier == "SHIFT") {
      modifiers |= ui::kShortCutShift;
    } else if (modifier == "ALT") {
      modifiers |= ui::kShortCutAlt;
    } else {
      return std::nullopt;
    }
    rest.remove_prefix(plus + 1);
  }
  const auto key = ParseKeyName(rest);
  if (!key) return std::nullopt;
  // The modifier flags and the key code share one value, so "ctrl+shift+f5" gives kShortCutCtrl |
  // kShortCutShift | F(5).
  return static_cast<ui::ShortCut>(modifiers | *key);
}

std::string ShortCutName(ui::ShortCut shortcut) {
  // Masking off the three modifier flags leaves the key code.
  const std::string key = KeyName(static_cast<ui::KeyCode>(shortcut & ~(ui::kShortCutCtrl | ui::kShortCutShift | ui::kShortCutAlt)));
  if (key.empty()) return {};
  std::string text;
  // The order is fixed, so "shift+ctrl+a" reads back as "Ctrl+Shift+A".
  if (shortcut & ui::kShortCutCtrl) text += "Ctrl+";
  if (shortcut & ui::kShortCutShift) text += "Shift+";
  if (shortcut & ui::kShortCutAlt) text += "Alt+";
  return text + key;
}

}  // namespace session
