#include "platform/instance/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <utility>

namespace {

bool EnsureFolder(const std::filesystem::path& folder) {
  std::error_code error;
  if (std::filesystem::is_directory(folder, error)) return true;
  // Missing parents get the same private mode: this is the fallback for a user
  // without a runtime folder, and nobody else needs to look inside.
  std::filesystem::path built;
  for (const auto& part : folder) {
    built /= part;
    if (::mkdir(built.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return std::filesystem::is_directory(folder, error);
}

}  // namespace

std::string LockFileName(const std::string& title) {
  std::string name;
  for (char c : title) name += (c == '/' || c == '\0') ? '_' : c;
  if (name.empty() || name == "." || name == "..") name = "_" + name;
  return name + ".lock";
}

InstanceLock InstanceLock::Acquire(const std::filesystem::path& folder, const std::string& name) {
  std::filesystem::path path = folder / LockFileName(name);
  if (folder.empty() || !EnsureFolder(folder)) return InstanceLock(Outcome::Unavailable, -1, path);

  // O_NOFOLLOW: a link planted under the lock's name must not make us create or lock
  // some other file.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return InstanceLock(Outcome::Unavailable, -1, path);
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
    ::close(fd);
    return InstanceLock(Outcome::Unavailable, -1, path);
  }

  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    Outcome outcome = errno == EWOULDBLOCK ? Outcome::HeldElsewhere : Outcome::Unavailable;
    ::close(fd);
    return InstanceLock(outcome, -1, path);
  }
  return InstanceLock(Outcome::Acquired, fd, path);
}

InstanceLock::InstanceLock(Outcome outcome, int fd, std::filesystem::path path)
    : FOutcome(outcome), FFd(fd), FPath(std::move(path)) {}

InstanceLock::InstanceLock(InstanceLock&& other) noexcept
    : FOutcome(other.FOutcome), FFd(std::exchange(other.FFd, -1)), FPath(std::move(other.FPath)) {
  other.FOutcome = Outcome::Unavailable;
}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
  if (this != &other) {
    Release();
    FOutcome = std::exchange(other.FOutcome, Outcome::Unavailable);
    FFd = std::exchange(other.FFd, -1);
    FPath = std::move(other.FPath);
  }
  return *this;
}

InstanceLock::~InstanceLock() { Release(); }

void InstanceLock::Release() {
  // The file stays: removing it would race with a copy that is just opening it.
  if (FFd >= 0) ::close(FFd);
  FFd = -1;
}
