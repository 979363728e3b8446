#include "editor/publish_outputs.h"

#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <stdexcept>

#include "editor/copy_folder.h"
#include "editor/publish/exe_book.h"
#include "editor/publish/exe_config.h"
#include "editor/publish/exe_icon.h"
#include "editor/import/off_window_thread.h"
#include "editor/publish/publish_names.h"
#include "editor/publish/staged_output.h"
#include "editor/publish/user_path.h"
#include "editor/publish/zip_publish.h"
#include "editor/settings/cd_settings.h"
#include "platform/atomic_file.h"

namespace {

QString In(const QString& folder, const QString& name) { return folder + QLatin1Char('/') + name; }

QString NameOf(const QString& path) { return QFileInfo(path).fileName(); }

// Removes the file when it goes out of scope, whatever ended the scope; a book's archive
// takes a moment to remove, so that runs beside the window.
class RemovedAfterwards {
 public:
  explicit RemovedAfterwards(QString path) : FPath(std::move(path)) {}
  ~RemovedAfterwards() {
    try {
      RunOffWindowThread([this] { QFile::remove(FPath); });
    } catch (...) {
      QFile::remove(FPath);
    }
  }
  RemovedAfterwards(const RemovedAfterwards&) = delete;
  RemovedAfterwards& operator=(const RemovedAfterwards&) = delete;

 private:
  QString FPath;
};

// Runs `write`, which fills the staged copy `staged` of `target`; a failure is told with
// the user's own path. An icon error keeps its kind.
template <class Write>
void TellingUserPath(const QString& staged, const QString& target, Write write) {
  try {
    write();
  } catch (const ResourceUpdateError& error) {
    const QString told = WithUserPath(QString::fromUtf8(error.what()), staged, target);
    throw ResourceUpdateError(told.mid(told.indexOf(QLatin1String(": ")) + 2).toStdString());
  } catch (const std::exception& error) {
    throw std::runtime_error(WithUserPath(QString::fromUtf8(error.what()), staged, target).toStdString());
  }
}

}  // namespace

void CopyFileOver(const QString& source, const QString& target) {
  QFile::remove(target);
  // The system's own reason (a full disk, say) rather than a copy routine's summary.
  const std::string failure =
      platform::CopyFileContents(QFile::encodeName(source).toStdString(), QFile::encodeName(target).toStdString());
  if (!failure.empty()) throw std::runtime_error(failure);
}

void PublishHtmlFolder(const PublishSources& sources, const QString& bookFolder) {
  StagedOutput book(bookFolder, StagedOutput::Kind::Folder);
  // A book's pages make a copy long enough to freeze the window; it runs beside it.
  TellingUserPath(book.Path(), bookFolder, [&] { RunOffWindowThread([&] {
    CopyFileOver(sources.Viewer, In(book.Path(), QLatin1String(kPresenterFileName)));
    CopyFileOver(sources.HtmlPage, In(book.Path(), NameOf(sources.HtmlPage)));
    const QString files = In(sources.PublishDir, QStringLiteral("files"));
    // The publish folder goes at the end of the run: on the same disk its files move into
    // the book in one step; elsewhere they are copied.
    std::error_code notMoved;
    std::filesystem::rename(QFile::encodeName(files).toStdString(),
                            QFile::encodeName(In(book.Path(), QStringLiteral("files"))).toStdString(), notMoved);
    if (!notMoved) return;
    if (const std::string failure = CopyFolderTree(files.toStdString(), book.Path().toStdString()); !failure.empty())
      throw std::runtime_error(failure);
  }); });
  book.Commit();
}

void AddViewerAndPage(const PublishSources& sources) {
  CopyFileOver(sources.Viewer, In(sources.PublishDir, QLatin1String(kPresenterFileName)));
  CopyFileOver(sources.HtmlPage, In(sources.PublishDir, NameOf(sources.HtmlPage)));
}

bool PublishZipBook(QWidget* owner, UserDialogs& dialogs, const PublishSources& sources, const QString& archive,
                    const editor::TcdSettings& settings) {
  RunOffWindowThread([&] { AddViewerAndPage(sources); });
  // The archive is written beside an old one and replaces it only once it is complete.
  return ZipPublishFolder(owner, dialogs, sources.PublishDir.toStdString(), archive.toStdString(), settings);
}

bool PublishExeBook(QWidget* owner, UserDialogs& dialogs, const PublishSources& sources, const ExeBookSources& exe,
                    const QString& target, const editor::TcdSettings& settings) {
  const QString archive = exe.WorkDir + QLatin1String(kExeArchiveFileName);
  const RemovedAfterwards config(exe.ExeConfigPath);
  const RemovedAfterwards packed(archive);
  const ExeWindowSettings window = ExeWindowSettingsFrom(settings);
  RunOffWindowThread([&] {
    AddViewerAndPage(sources);
    WriteExeConfig(exe.ExeConfigPath, window);
    // An archive left by an earlier run must never end up in this book.
    QFile::remove(archive);
  });
  if (!ZipPublishFolder(owner, dialogs, sources.PublishDir.toStdString(), archive.toStdString(), settings))
    return false;
  StagedOutput book(target, StagedOutput::Kind::File);
  // Copying the player and appending the archive take as long as packing; they run beside
  // the window too.
  TellingUserPath(book.Path(), target, [&] {
    RunOffWindowThread(
        [&] { BuildExeBook(exe.Player, book.Path(), QString::fromStdString(settings.PExeIconPath), archive); });
  });
  book.Commit();
  return true;
}
