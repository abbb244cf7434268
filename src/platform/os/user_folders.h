// The user's own folders, as the XDG base-directory rules place them.
#pragma once

#include <string>

namespace plat {

// $HOME, else the password database's home folder, else /tmp.
std::string HomeFolder();
// Where programs keep the user's settings: $XDG_CONFIG_HOME when it is an
// absolute path, else ~/.config.
std::string UserConfigFolder();
// Where programs keep the user's own files: $XDG_DATA_HOME when it is an
// absolute path, else ~/.local/share.
std::string UserDataFolder();

}  // namespace plat
