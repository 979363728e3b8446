#include "player/player_folder.h"

#include "common/folder_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace player {

namespace {

using platform::UniqueFd;

// Taken while folders are removed and made, so that no player takes another's fresh
// folder, not yet locked, for an abandoned one.
constexpr char kFoldersLock[] = "Preview.lock";

bool IsPlayerFolderName(std::string_view name) {
  return name.size() > std::strlen(kPlayerFolderPrefix) && name.rfind(kPlayerFolderPrefix, 0) == 0;
}

// Whether the folder is the user's own and no running player holds it. The lock taken to
// find out is let go at once; the caller holds the folders' lock meanwhile.
bool IsAbandoned(int data, const std::string& name) {
  const UniqueFd folder(::openat(data, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat info {};
  if (!folder.Valid() || ::fstat(folder.Get(), &info) != 0 || info.st_uid != ::geteuid()) return false;
  return ::flock(folder.Get(), LOCK_EX | LOCK_NB) == 0;
}

void RemoveAbandonedFolders(const std::string& dataDir) {
  const UniqueFd data(::open(dataDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!data.Valid()) return;
  std::vector<std::string> abandoned;
  if (DIR* listing = ::fdopendir(::fcntl(data.Get(), F_DUPFD_CLOEXEC, 0))) {
    while (const dirent* entry = ::readdir(listing))
      if (IsPlayerFolderName(entry->d_name) && IsAbandoned(data.Get(), entry->d_name))
        abandoned.emplace_back(entry->d_name);
    ::closedir(listing);
  }
  for (const std::string& name : abandoned) common::DeleteFolderTree(dataDir + "/" + name);
}

}  // namespace

PlayerFolder::PlayerFolder(const std::string& dataDir) : FDataDir(dataDir) {
  const std::string lockPath = dataDir + "/" + kFoldersLock;
  const UniqueFd foldersLock(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!foldersLock.Valid() || ::flock(foldersLock.Get(), LOCK_EX) != 0) {
    FError = "the file \"" + lockPath + "\" cannot be used (" + std::strerror(errno) + ")";
    return;
  }
  RemoveAbandonedFolders(dataDir);

  std::string pattern = dataDir + "/" + kPlayerFolderPrefix + "XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) {  // mode 0700
    FError = "the folder \"" + pattern + "\" cannot be made (" + std::strerror(errno) + ")";
    return;
  }
  FLock.Reset(::open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!FLock.Valid() || ::flock(FLock.Get(), LOCK_EX | LOCK_NB) != 0) {
    FError = "the folder \"" + pattern + "\" cannot be used (" + std::strerror(errno) + ")";
    FLock.Reset();
    common::DeleteFolderTree(pattern);
    return;
  }
  FPath = pattern;
}

PlayerFolder::~PlayerFolder() { Remove(); }

void PlayerFolder::Remove() {
  if (!FPath.empty()) common::DeleteFolderTree(FPath);
  FPath.clear();
  FLock.Reset();
}

}  // namespace player
