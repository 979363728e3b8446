#include "editor/publish/exe_book.h"

#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <stdexcept>

#include "editor/publish/exe_icon.h"
#include "platform/resources/appended_package.h"
#include "platform/atomic_file.h"

namespace {

constexpr qint64 kCopyChunk = 1 << 20;

bool CopyAndSeal(QFile& in, QFile& out) {
  if (!out.seek(out.size())) return false;
  while (!in.atEnd()) {
    const QByteArray chunk = in.read(kCopyChunk);
    if (chunk.isEmpty() || out.write(chunk) != chunk.size()) return false;
  }
  const auto trailer = EncodeTrailer(static_cast<std::uint64_t>(in.size()));
  const auto written = out.write(reinterpret_cast<const char*>(trailer.data()), trailer.size());
  return written == static_cast<qint64>(trailer.size()) && out.flush();
}

std::filesystem::path FsPath(const QString& path) { return std::filesystem::path(QFile::encodeName(path).toStdString()); }

}  // namespace

bool AppendFileWithSize(const QString& source, const QString& target, QString* reason) {
  QFile in(source);
  QFile out(target);
  const auto fail = [reason](const QFile& file) {
    if (reason) *reason = QStringLiteral("\"%1\": %2").arg(file.fileName(), file.errorString());
    return false;
  };
  if (!in.open(QIODevice::ReadOnly)) return fail(in);
  if (!out.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) return fail(out);
  if (static_cast<std::uint64_t>(in.size()) > kMaxAppendedArchiveSize) {
    if (reason) *reason = QStringLiteral("\"%1\" is too large").arg(source);
    return false;
  }
  const qint64 oldSize = out.size();
  if (CopyAndSeal(in, out)) return true;
  fail(in.error() != QFileDevice::NoError ? in : out);
  out.resize(oldSize);
  return false;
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
    throw std::runtime_error(QStringLiteral("The book archive \"%1\" is too large for an EXE book: %2 bytes, at most %3.")
                                 .arg(archive)
                                 .arg(archiveSize)
                                 .arg(kMaxAppendedArchiveSize)
                                 .toStdString());
  }
  if (QString reason; !AppendFileWithSize(archive, target, &reason)) {
    removeTarget();
    throw std::runtime_error(
        QStringLiteral("Cannot append the book archive \"%1\" to \"%2\": %3").arg(archive, target, reason).toStdString());
  }
}
