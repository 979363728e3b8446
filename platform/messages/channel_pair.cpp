/*
 * Makes the unnamed local socket pair behind a channel, and lets a child take over its end from a
 * descriptor number passed as text. MakeChannelPair keeps both ends above the standard streams and
 * makes the parent's end non-blocking. EndpointText writes the child end as a decimal number,
 * which AdoptInheritedChannel parses, checks and marks close-on-exec again in the child.
 */
#include "platform/messages/channel_pair.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <cerrno>
#include <cstring>

namespace platform {

namespace {

QString SystemError(const char* what) {
  return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

// Keeps channel ends off 0..2, which a child process gets its standard streams on.
bool MoveAboveStandardStreams(UniqueFd& fd) {
  if (fd.Get() > 2) return true;
  // F_DUPFD_CLOEXEC picks the lowest free number from 3 up, so an end that came out as 1 moves to
  // 3 or above and keeps close-on-exec.
  const int moved = ::fcntl(fd.Get(), F_DUPFD_CLOEXEC, 3);
  if (moved < 0) return false;
  fd.Reset(moved);
  return true;
}

bool SetNonBlocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

}  // namespace

bool MakeChannelPair(ChannelPair& pair, QString& error) {
  int fds[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
    error = SystemError("socketpair");
    return false;
  }
  pair.Own.Reset(fds[0]);
  pair.Child.Reset(fds[1]);
  if (!MoveAboveStandardStreams(pair.Own) || !MoveAboveStandardStreams(pair.Child) || !SetNonBlocking(pair.Own.Get())) {
    error = SystemError("channel set-up");
    // On any failure the caller gets an empty pair back, not half-set-up ends.
    pair = ChannelPair{};
    return false;
  }
  return true;
}

QString EndpointText(const UniqueFd& childEnd) { return QString::number(childEnd.Get()); }

UniqueFd AdoptInheritedChannel(const QString& endpoint, QString& error) {
  bool ok = false;
  const int fd = endpoint.toInt(&ok, 10);
  // Numbers 0 to 2 are refused because MakeChannelPair never hands those out.
  if (!ok || fd <= 2) {
    error = QStringLiteral("not a channel endpoint: \"%1\"").arg(endpoint);
    return {};
  }
  struct stat st {};
  int domain = 0;
  socklen_t length = sizeof domain;
  if (::fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode) ||
      ::getsockopt(fd, SOL_SOCKET, SO_DOMAIN, &domain, &length) != 0 || domain != AF_UNIX) {
    error = QStringLiteral("endpoint %1 is not an inherited channel").arg(fd);
    return {};
  }
  UniqueFd owned(fd);
  if (::fcntl(fd, F_SETFD, FD_CLOEXEC) != 0 || !SetNonBlocking(fd)) {
    error = SystemError("channel set-up");
    return {};
  }
  return owned;
}

}  // namespace platform
