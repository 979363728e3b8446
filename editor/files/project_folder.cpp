#include "editor/files/project_folder.h"

#include "common/folder_tree.h"
#include "editor/book/project_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Names the staged parts by their identity on disk, which a move keeps: after a stop, a
// part under its name is known as the new one or the old one by it alone.
const char kSwapMark[] = ".swap";

bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

QString Identity(const fs::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return {};
  return QStringLiteral("%1:%2").arg(quint64(info.st_dev)).arg(quint64(info.st_ino));
}

QString Reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

void WriteSwapMark(const fs::path& staged, const QStringList& parts) {
  QByteArray text;
  for (const QString& part : parts) text += Identity(staged / part.toStdString()).toUtf8() + ' ' + part.toUtf8() + '\n';
  const QString mark = QString::fromStdString((staged / kSwapMark).string());
  QSaveFile out(mark);
  if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit())
    throw lc::FileAccessError(QStringLiteral("write"), mark, out.errorString());
}

std::map<QString, QString> ReadSwapMark(const fs::path& staged) {
  std::map<QString, QString> parts;
  QFile in(QString::fromStdString((staged / kSwapMark).string()));
  if (!in.open(QIODevice::ReadOnly)) return parts;
  for (const QByteArray& line : in.readAll().split('\n')) {
    const qsizetype blank = line.indexOf(' ');
    if (blank > 0) parts[QString::fromUtf8(line.mid(blank + 1))] = QString::fromUtf8(line.left(blank));
  }
  return parts;
}

std::vector<fs::path> Hidden(const fs::path& folder, const std::string& prefix) {
  std::vector<fs::path> found;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) == 0 && fs::is_directory(entry.symlink_status(ec))) found.push_back(entry.path());
  }
  return found;
}

std::vector<fs::path> EntriesOf(const fs::path& folder) {
  std::vector<fs::path> found;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec))
    if (entry.path().filename() != kSwapMark) found.push_back(entry.path());
  return found;
}

}  // namespace

void MakeProjectFolder(const QString& folder) {
  const QFileInfo info(folder);
  if (info.exists() && !info.isDir())
    throw lc::FileAccessError(QStringLiteral("make the folder"), folder,
                              QStringLiteral("a file of that name is in the way"));
  std::error_code error;
  fs::create_directories(QFile::encodeName(folder).toStdString(), error);
  if (error) throw lc::FileAccessError(QStringLiteral("make the folder"), folder, Reason(error.value()));
}

void ReplaceFolderParts(const QString& folder, const QString& staged, const QStringList& parts,
                        const common::TPathMoves& moves) {
  const fs::path target = folder.toStdString();
  const fs::path from = staged.toStdString();
  WriteSwapMark(from, parts);
  QTemporaryDir aside(folder + QStringLiteral("/.previous-XXXXXX"));
  if (!aside.isValid()) throw lc::FileAccessError(QStringLiteral("write into"), folder, aside.errorString());
  // Removed below without following links, whatever a part holds.
  aside.setAutoRemove(false);
  const fs::path old = aside.path().toStdString();

  struct Moved {
    fs::path name;
    bool hadOld;
  };
  std::vector<Moved> moved;
  int error = 0;
  for (const QString& part : parts) {
    const fs::path name = part.toStdString();
    const bool hadOld = Exists(target / name);
    if (!hadOld) {
      error = moves.Rename(from / name, target / name);
    } else if (const int exchanged = moves.Exchange(from / name, target / name);
               !common::ExchangeUnsupported(exchanged)) {
      // The old part now stands where the new one was staged; it goes aside with the
      // others, so that every old part is found in one place.
      error = exchanged ? exchanged : moves.Rename(from / name, old / name);
      if (exchanged == 0 && error != 0) {
        moves.Exchange(from / name, target / name);
      }
    } else {
      error = moves.Rename(target / name, old / name);
      if (!error) {
        error = moves.Rename(from / name, target / name);
        if (error) moves.Rename(old / name, target / name);
      }
    }
    if (error) break;
    moved.push_back({name, hadOld});
  }
  if (error) {
    for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
      moves.Rename(target / it->name, from / it->name);
      if (it->hadOld) moves.Rename(old / it->name, target / it->name);
    }
    common::DeleteFolderTree(aside.path().toStdString());
    throw lc::FileAccessError(QStringLiteral("replace the project in"), folder, Reason(error));
  }
  common::DeleteFolderTree(aside.path().toStdString());
  std::error_code ignored;
  fs::remove(from / kSwapMark, ignored);
}

void ResolveLeftoverSwaps(const QString& folder, const common::TPathMoves& moves) {
  const fs::path target = folder.toStdString();
  const std::vector<fs::path> stages = Hidden(target, ".saving-");
  const std::vector<fs::path> previous = Hidden(target, ".previous-");
  if (stages.empty() && previous.empty()) return;
  bool oldAside = false;
  for (const fs::path& p : previous) oldAside = oldAside || !EntriesOf(p).empty();

  const auto fail = [&folder](int error) {
    throw lc::FileAccessError(QStringLiteral("put the project back together in"), folder, Reason(error));
  };
  QTemporaryDir aside(folder + QStringLiteral("/.previous-XXXXXX"));
  if (!aside.isValid()) throw lc::FileAccessError(QStringLiteral("write into"), folder, aside.errorString());
  aside.setAutoRemove(false);
  const fs::path old = aside.path().toStdString();

  // A staged copy is whole once it is marked; one that the old kind of save left began
  // to move when old parts stand aside.
  for (const fs::path& stage : stages) {
    const std::map<QString, QString> mark = ReadSwapMark(stage);
    if (mark.empty() && !oldAside) continue;
    for (const fs::path& entry : EntriesOf(stage)) {
      const QString name = QString::fromStdString(entry.filename().string());
      const auto known = mark.find(name);
      // An old part that an exchange put here on its way aside.
      if (!mark.empty() && (known == mark.end() || known->second != Identity(entry))) continue;
      const fs::path place = target / entry.filename();
      if (Exists(place))
        if (const int error = moves.Rename(place, old / entry.filename())) fail(error);
      if (const int error = moves.Rename(entry, place)) fail(error);
    }
  }
  // A part whose name stands empty gets the copy that stood aside.
  for (const fs::path& p : previous)
    for (const fs::path& entry : EntriesOf(p))
      if (!Exists(target / entry.filename()))
        if (const int error = moves.Rename(entry, target / entry.filename())) fail(error);
  // What is left are copies that a finished replacement supersedes, or a staged copy that
  // never began to move.
  for (const fs::path& p : stages) common::DeleteFolderTree(p.string());
  for (const fs::path& p : previous) common::DeleteFolderTree(p.string());
  common::DeleteFolderTree(aside.path().toStdString());
}
