#include "editor/publish/staged_output.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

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

// The hidden siblings of `target` named as HiddenSibling names them: ".<name><suffix>" and
// ".<name><suffix>-<n>". Another output's siblings (".<name>.new-2.exe.new", say) are not.
std::vector<fs::path> Leftovers(const QString& target, const QString& suffix) {
  const QFileInfo info(target);
  const std::string prefix = (QLatin1Char('.') + info.fileName() + suffix).toStdString();
  const auto numbered = [&prefix](const std::string& name) {
    if (name.size() <= prefix.size() + 1 || name.compare(0, prefix.size() + 1, prefix + '-') != 0) return false;
    return std::all_of(name.begin() + std::ptrdiff_t(prefix.size()) + 1, name.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
  };
  std::vector<fs::path> found;
  std::error_code ignored;
  for (const fs::directory_entry& entry : fs::directory_iterator(FsPath(info.absolutePath()), ignored)) {
    const std::string name = entry.path().filename().string();
    if (name == prefix || numbered(name)) found.push_back(entry.path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace

// A run that stopped between its moves left one of these beside the target:
// - before its first move, the new output as far as it got (".new"), the old one in place;
// - after a folder exchange, the new output in place and the old one under the staged name
//   (".new"), or, a move later, under the name that says so (".old"), maybe half removed;
// - between two renames, where the file system cannot exchange, the target's name empty, the
//   old output aside (".old") and the new one beside it (".new").
// An output whose name stands empty gets the old one back, whole; every other sibling is no
// output of anyone's, and goes.
void ResolveStagedLeftovers(const QString& target, const common::TPathMoves& moves) {
  std::vector<fs::path> old = Leftovers(target, QStringLiteral(".old"));
  const std::vector<fs::path> fresh = Leftovers(target, QStringLiteral(".new"));
  if (old.empty() && fresh.empty()) return;
  if (!Occupied(target) && !old.empty()) {
    if (const int error = moves.Rename(old.front(), FsPath(target)))
      Fail(QStringLiteral("Cannot put back the output"), target, std::error_code(error, std::generic_category()));
    old.erase(old.begin());
  }
  old.insert(old.end(), fresh.begin(), fresh.end());
  for (const fs::path& leftover : old) Remove(QFile::decodeName(leftover.c_str()));
}

StagedOutput::StagedOutput(const QString& target, Kind kind, common::TPathMoves moves)
    : FTarget(target), FMoves(std::move(moves)) {
  ResolveStagedLeftovers(target, FMoves);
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
  const auto failure = [](int code) { return std::error_code(code, std::generic_category()); };
  // A file takes the place of a file (or link) in one step.
  if (!fs::exists(old) || (!stagedFolder && !fs::is_directory(old))) {
    if (const int code = FMoves.Rename(FsPath(FPath), FsPath(FTarget)))
      Fail(QStringLiteral("Cannot put the new output in place of"), FTarget, failure(code));
    FCommitted = true;
    return;
  }
  // A folder trades places with the old output in one step where the file system can;
  // the old one, now under the staged name, goes with it.
  const int exchanged = FMoves.Exchange(FsPath(FPath), FsPath(FTarget));
  if (exchanged == 0) {
    FCommitted = true;
    // The old output goes under the name that says so before it is removed, which for a
    // large book takes a while.
    const QString backup = FreeSibling(FTarget, QStringLiteral(".old"));
    Remove(FMoves.Rename(FsPath(FPath), FsPath(backup)) == 0 ? backup : FPath);
    return;
  }
  if (!common::ExchangeUnsupported(exchanged))
    Fail(QStringLiteral("Cannot put the new output in place of"), FTarget, failure(exchanged));
  // Elsewhere the old output steps aside first and comes back on failure.
  const QString backup = FreeSibling(FTarget, QStringLiteral(".old"));
  if (const int code = FMoves.Rename(FsPath(FTarget), FsPath(backup)))
    Fail(QStringLiteral("Cannot replace"), FTarget, failure(code));
  if (const int code = FMoves.Rename(FsPath(FPath), FsPath(FTarget))) {
    FMoves.Rename(FsPath(backup), FsPath(FTarget));
    Fail(QStringLiteral("Cannot put the new output in place of"), FTarget, failure(code));
  }
  FCommitted = true;
  Remove(backup);
}
