/*
 * Finds the user's home, data, config and documents folders, and the running program's path, on a
 * Linux desktop. Environment variables come first and are used only when they hold absolute paths.
 * The password database and the user-dirs.dirs file are the fallbacks. Trailing slashes are
 * removed from each result except a lone "/", and an empty string means the folder cannot be
 * found.
 */
#include "platform/special_folders.h"

#include "platform/atomic_file.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <vector>

namespace platform {

namespace {

// XDG says relative values are invalid and must be ignored.
std::string AbsoluteEnv(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || value[0] != '/') return {};
  // For example, "/home/u//" becomes "/home/u", while "/" stays "/".
  std::string result = value;
  while (result.size() > 1 && result.back() == '/') result.pop_back();
  return result;
}

std::string UnderHome(const char* envName, const char* relative) {
  std::string folder = AbsoluteEnv(envName);
  if (!folder.empty()) return folder;
  const std::string home = HomeFolder();
  if (home.empty()) return {};
  // A home of "/" gives "/.config" rather than "//.config".
  return (home == "/" ? home : home + "/") + relative;
}

bool IsFolder(const std::string& path) {
  struct stat st {};
  // stat follows symbolic links, so a link to a folder counts as a folder.
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// user-dirs.dirs holds shell assignments such as XDG_DOCUMENTS_DIR="$HOME/Documents";
// only that form ($HOME-relative or absolute, in double quotes) is defined by the format.
std::string DocumentsFromUserDirs() {
  const std::string config = UserConfigFolder();
  std::string text;
  if (config.empty() || !ReadWholeFile(config + "/user-dirs.dirs", text)) return {};
  const std::string key = "XDG_DOCUMENTS_DIR=\"";
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    // Only a line that starts with the key, with no leading spaces, matches. The first such line
    // decides, and a malformed one gives empty rather than falling through to a later line.
    if (line.rfind(key, 0) != 0) continue;
    const size_t close = line.find('"', key.size());
    if (close == std::string::npos) return {};
    std::string value = line.substr(key.size(), close - key.size());
    if (value.rfind("$HOME", 0) == 0) {
      const std::string home = HomeFolder();
      if (home.empty()) return {};
      // substr(5) drops the five characters of "$HOME". For example, "$HOME/Documents" with home
      // "/home/u" gives "/home/u/Documents".
      value = home + value.substr(5);
    }
    if (value.empty() || value[0] != '/') return {};
    while (value.size() > 1 && value.back() == '/') value.pop_back();
    return value;
  }
  return {};
}

}  // namespace

std::string HomeFolder() {
  std::string home = AbsoluteEnv("HOME");
  if (!home.empty()) return home;
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when the system sets no limit, and a fixed 16384-byte buffer is used then.
  if (size <= 0) size = 16384;
  std::vector<char> buffer(static_cast<size_t>(size));
  passwd entry{};
  passwd* found = nullptr;
  // A failed lookup, a missing entry, or a relative home folder gives empty.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
      found->pw_dir == nullptr || found->pw_dir[0] != '/')
    return {};
  home = found->pw_dir;
  while (home.size() > 1 && home.back() == '/') home.pop_back();
  return home;
}

std::string UserDataFolder() { return UnderHome("XDG_DATA_HOME", ".local/share"); }

std::string UserConfigFolder() { return UnderHome("XDG_CONFIG_HOME", ".config"); }

std::string UserDocumentsFolder() {
  // Each candidate must exist as a folder. When both fail, HomeFolder's result is returned as it
  // is, even if it is empty.
  for (const std::string& candidate : {AbsoluteEnv("XDG_DOCUMENTS_DIR"), DocumentsFromUserDirs()})
    if (!candidate.empty() && IsFolder(candidate)) return candidate;
  return HomeFolder();
}

std::string RunningProgramPath() {
  std::vector<char> buffer(256);
  for (;;) {
    // readlink writes no terminating NUL and truncates a long path without failing, so a result
    // that fills the buffer may have been cut off.
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return {};
    if (static_cast<size_t>(n) < buffer.size()) return std::string(buffer.data(), static_cast<size_t>(n));
    // For example, a 300-byte path fills all 256 bytes, the buffer grows to 512, and the next read
    // returns 300.
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace platform
