#pragma once
// The person's own folders, as the desktop names them (the XDG base directories). Each is empty when
// neither its variable nor HOME gives an absolute folder.
#include <string>

namespace os {

// $XDG_CONFIG_HOME, else $HOME/.config.
std::string UserConfigDir();
// $XDG_CACHE_HOME, else $HOME/.cache.
std::string UserCacheDir();
// $XDG_DATA_HOME, else $HOME/.local/share.
std::string UserDataDir();
// The home folder, $HOME.
std::string UserHomeDir();

}  // namespace os
