/*
 * Owns one file descriptor, with -1 meaning none. Reset closes the held descriptor before taking a
 * new one, and Release gives it up without closing it.
 */
#include "platform/unique_fd.h"

#include <unistd.h>

namespace platform {

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) Reset(other.Release());
  return *this;
}

int UniqueFd::Release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

void UniqueFd::Reset(int fd) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

}  // namespace platform
