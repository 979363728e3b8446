#pragma once

#include <string>

// The per-user folders of the desktop (XDG base directories). Every result is an absolute
// path without trailing "/", or an empty string when the folder cannot be known (no home
// folder at all).
namespace platform {

// $HOME when it is an absolute path, else the home folder of the user's account.
std::string HomeFolder();

// $XDG_DATA_HOME, else ~/.local/share.
std::string UserDataFolder();

// $XDG_CONFIG_HOME, else ~/.config.
std::string UserConfigFolder();

// The user's documents folder: $XDG_DOCUMENTS_DIR, else the XDG_DOCUMENTS_DIR line of
// user-dirs.dirs, when that folder exists; else the home folder.
std::string UserDocumentsFolder();

// Full path of the running program's executable, read without a length limit.
std::string RunningProgramPath();

}  // namespace platform
