/*
 * Creates folders one path part at a time with mode 0700, then uses lstat to refuse a result that
 * is a link, not a folder, or owned by someone else. CreatePrivateFolder checks only the last
 * folder it reaches. CreateWorkFolder makes base with default permissions and checks each folder
 * of below in turn.
 */
#include "common/private_folder.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <filesystem>

bool CreatePrivateFolder(const std::string& folder) {
  if (folder.empty()) return false;
  std::filesystem::path built;
  for (const auto& part : std::filesystem::path(folder).lexically_normal()) {
    if (part.empty()) continue;
    built /= part;
    // EEXIST is accepted at every level, so parents that already exist pass through unchecked.
    if (::mkdir(built.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat info {};
  if (::lstat(built.c_str(), &info) != 0) return false;
  // Callers report errno; left alone it would still hold mkdir's "File exists".
  if (!S_ISDIR(info.st_mode)) {
    errno = S_ISLNK(info.st_mode) ? ELOOP : ENOTDIR;
    return false;
  }
  if (info.st_uid != ::geteuid()) {
    errno = EPERM;
    return false;
  }
  // An existing folder's permissions are tightened, so 0755 or 01700 both become 0700.
  if ((info.st_mode & 07777) != 0700) ::chmod(built.c_str(), 0700);
  return true;
}

std::string CreateWorkFolder(const std::string& base, const std::string& below) {
  // The user's own data folder may well be a link to another disk; only what lies
  // below it is ours.
  std::filesystem::path built = std::filesystem::path(base).lexically_normal();
  std::error_code error;
  // Errors from create_directories are kept in error; whether base is usable is judged only by the
  // is_directory check that follows.
  std::filesystem::create_directories(built, error);
  if (base.empty() || !std::filesystem::is_directory(built, error))
    return "The folder \"" + base + "\" cannot be created.";
  for (const auto& part : std::filesystem::path(below).lexically_normal()) {
    if (part.empty() || part == ".") continue;
    built /= part;
    const std::string name = built.string();
    // A ".." part is refused outright, since it would climb back out of base; lexically_normal
    // keeps leading ".." parts of a relative path.
    if (part == ".." || ::mkdir(name.c_str(), 0700) != 0 && errno != EEXIST)
      return "The folder \"" + name + "\" cannot be created.";
    struct stat info {};
    if (::lstat(name.c_str(), &info) != 0)
      return "The folder \"" + name + "\" cannot be used: " + std::strerror(errno) + ".";
    // lstat does not follow a final link, so a link to a folder is seen here as a link and
    // rejected.
    if (S_ISLNK(info.st_mode)) return "The folder \"" + name + "\" cannot be used: it is a symbolic link.";
    if (!S_ISDIR(info.st_mode)) return "The folder \"" + name + "\" cannot be used: it is not a folder.";
    if (info.st_uid != ::geteuid()) return "The folder \"" + name + "\" cannot be used: it belongs to another user.";
    if ((info.st_mode & 07777) != 0700) ::chmod(name.c_str(), 0700);
  }
  return {};
}
