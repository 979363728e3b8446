#include "editor/publish/staged_output.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "common/folder_tree.h"

namespace fs = std::filesystem;

namespace {

// Enough for every run a crash may have left behind; a folder this full is refused.
constexpr int kMaxNameTries = 1000;

fs::path FsPath(const QString& path) { return fs::path(QFile::encodeName(path).toStdString()); }

bool Occupied(const QString& path) {
  std::error_code ignored;
  return fs::exists(fs::symlink_status(FsPath(path), ignored));
}

// ".<name><suffix>", then ".<name><suffix>-2" and so on, in the target's folder.
QString HiddenSibling(const QString& target, const QString& suffix, int attempt) {
  const QFileInfo info(target);
  QString name = QLatin1Char('.') + info.fileName() + suffix;
  if (attempt > 1) name += QLatin1Char('-') + QString::number(attempt);
  return info.dir().filePath(name);
}

QString FreeSibling(const QString& target, const QString& suffix) {
  for (int attempt = 1; attempt <= kMaxNameTries; ++attempt) {
    const QString candidate = HiddenSibling(target, suffix, attempt);
    if (!Occupied(candidate)) return candidate;
  }
  throw std::runtime_error(QStringLiteral("No free name for a new \"%1\".").arg(target).toStdString());
}

[[noreturn]] void Fail(const QString& what, const QString& path, const std::error_code& error) {
  throw std::runtime_error(
      QStringLiteral("%1 \"%2\": %3").arg(what, path, QString::fromLocal8Bit(error.message())).toStdString());
}

void Remove(const QString& path) {
  std::error_code ignored;
  if (fs::is_directory(fs::symlink_status(FsPath(path), ignored)))
    common::DeleteFolderTree(path.toStdString());
  else
    fs::remove(FsPath(path), ignored);
}

}  // namespace

StagedOutput::StagedOutput(const QString& target, Kind kind) : FTarget(target) {
  for (int attempt = 1; attempt <= kMaxNameTries && FPath.isEmpty(); ++attempt) {
    const QString candidate = HiddenSibling(target, QStringLiteral(".new"), attempt);
    if (Occupied(candidate)) continue;
    std::error_code error;
    if (kind == Kind::Folder) {
      // Told with the user's own name: the hidden one means nothing to them.
      if (!fs::create_directory(FsPath(candidate), error)) Fail(QStringLiteral("Cannot write"), target, error);
    } else {
      QFile file(candidate);
      if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw std::runtime_error(
            QStringLiteral("Cannot write \"%1\": %2").arg(target, file.errorString()).toStdString());
    }
    FPath = candidate;
  }
  if (FPath.isEmpty())
    throw std::runtime_error(QStringLiteral("No free name for a new \"%1\".").arg(target).toStdString());
}

StagedOutput::~StagedOutput() {
  if (!FCommitted) Remove(FPath);
}

void StagedOutput::Commit() {
  std::error_code error;
  const fs::file_status old = fs::symlink_status(FsPath(FTarget), error);
  const bool stagedFolder = fs::is_directory(fs::symlink_status(FsPath(FPath), error));
  // A file takes the place of a file (or link) in one step; a folder cannot replace
  // anything in one step, so the old output steps aside first and comes back on failure.
  if (!fs::exists(old) || (!stagedFolder && !fs::is_directory(old))) {
    fs::rename(FsPath(FPath), FsPath(FTarget), error);
    if (error) Fail(QStringLiteral("Cannot put the new output in place of"), FTarget, error);
    FCommitted = true;
    return;
  }
  const QString backup = FreeSibling(FTarget, QStringLiteral(".old"));
  fs::rename(FsPath(FTarget), FsPath(backup), error);
  if (error) Fail(QStringLiteral("Cannot replace"), FTarget, error);
  fs::rename(FsPath(FPath), FsPath(FTarget), error);
  if (error) {
    std::error_code ignored;
    fs::rename(FsPath(backup), FsPath(FTarget), ignored);
    Fail(QStringLiteral("Cannot put the new output in place of"), FTarget, error);
  }
  FCommitted = true;
  Remove(backup);
}
