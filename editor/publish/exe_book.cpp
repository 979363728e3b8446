#include "editor/publish/exe_book.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "editor/publish/exe_icon.h"
#include "platform/atomic_file.h"
#include "platform/resources/appended_package.h"
#include "platform/unique_fd.h"

namespace {

constexpr std::size_t kCopyChunk = 1 << 20;

std::filesystem::path FsPath(const QString& path) {
  return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// The whole buffer, or false with errno set: a write cut short by a full disk is retried,
// so that the next one says why.
bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

QString SystemReason(const QString& path, int error) {
  return QStringLiteral("\"%1\": %2").arg(path, QString::fromLocal8Bit(std::strerror(error)));
}

}  // namespace

bool AppendFileWithSize(const QString& source, const QString& target, QString* reason) {
  const auto fail = [reason](const QString& path, int error) {
    if (reason) *reason = SystemReason(path, error);
    return false;
  };
  const platform::UniqueFd in(::open(FsPath(source).c_str(), O_RDONLY | O_CLOEXEC));
  if (!in.Valid()) return fail(source, errno);
  const platform::UniqueFd out(::open(FsPath(target).c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
  if (!out.Valid()) return fail(target, errno);
  struct stat info {};
  if (::fstat(in.Get(), &info) != 0) return fail(source, errno);
  if (static_cast<std::uint64_t>(info.st_size) > kMaxAppendedArchiveSize) {
    if (reason) *reason = QStringLiteral("\"%1\" is too large").arg(source);
    return false;
  }
  const off_t oldSize = ::lseek(out.Get(), 0, SEEK_END);
  if (oldSize < 0) return fail(target, errno);
  // On any failure the target goes back to its old length.
  const auto undo = [&](const QString& path, int error) {
    (void)::ftruncate(out.Get(), oldSize);
    return fail(path, error);
  };
  std::vector<char> buffer(kCopyChunk);
  std::uint64_t copied = 0;
  for (;;) {
    const ssize_t n = ::read(in.Get(), buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return undo(source, errno);
    if (n == 0) break;
    if (!WriteAll(out.Get(), buffer.data(), static_cast<std::size_t>(n))) return undo(target, errno);
    copied += static_cast<std::uint64_t>(n);
  }
  if (copied > kMaxAppendedArchiveSize) return undo(source, EFBIG);
  const auto trailer = EncodeTrailer(copied);
  if (!WriteAll(out.Get(), reinterpret_cast<const char*>(trailer.data()), trailer.size())) return undo(target, errno);
  // A full disk may show only when the data reach it.
  if (::fsync(out.Get()) != 0) return undo(target, errno);
  return true;
}

void BuildExeBook(const QString& player, const QString& target, const QString& iconPath, const QString& archive) {
  // An old file (or a link) at the target goes first, so the copy never lands in it. A
  // failed copy removes its half-written file itself and ends the build naming the reason.
  auto removeTarget = [&] { QFile::remove(target); };
  removeTarget();
  if (const std::string failure = platform::CopyFileContents(FsPath(player).string(), FsPath(target).string());
      !failure.empty())
    throw std::runtime_error(failure);
  try {
    ReplaceExeIcon(iconPath, target);
  } catch (...) {
    removeTarget();
    throw;
  }
  const qint64 archiveSize = QFileInfo(archive).size();
  if (static_cast<std::uint64_t>(archiveSize) > kMaxAppendedArchiveSize) {
    removeTarget();
    throw std::runtime_error(
        QStringLiteral("The book archive \"%1\" is too large for an EXE book: %2 bytes, at most %3.")
            .arg(archive)
            .arg(archiveSize)
            .arg(kMaxAppendedArchiveSize)
            .toStdString());
  }
  if (QString reason; !AppendFileWithSize(archive, target, &reason)) {
    removeTarget();
    throw std::runtime_error(QStringLiteral("Cannot append the book archive \"%1\" to \"%2\": %3")
                                 .arg(archive, target, reason)
                                 .toStdString());
  }
}
