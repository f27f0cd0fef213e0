#pragma once
// Key and shortcut names as scripts write them: "F1", "NUM0", "A", "ESC", "Ctrl+Q", "Shift+F5".
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/keys.h"

namespace session {

std::optional<ui::KeyCode> ParseKeyName(std::string_view name);
std::optional<ui::ShortCut> ParseShortCut(std::string_view name);
// The name ParseShortCut reads back as the same shortcut ("Ctrl+Shift+S", "F12"); empty for no
// shortcut and for a key that has no name.
std::string ShortCutName(ui::ShortCut shortcut);

}  // namespace session
