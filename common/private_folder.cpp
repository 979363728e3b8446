#include "common/private_folder.h"

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

bool CreatePrivateFolder(const std::string& folder) {
  if (folder.empty())
    return false;
  std::filesystem::path built;
  for (const auto& part : std::filesystem::path(folder).lexically_normal()) {
    if (part.empty())
      continue;
    built /= part;
    if (::mkdir(built.c_str(), 0700) != 0 && errno != EEXIST)
      return false;
  }
  struct stat info {};
  if (::lstat(built.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
    return false;
  if ((info.st_mode & 07777) != 0700)
    ::chmod(built.c_str(), 0700);
  return true;
}
