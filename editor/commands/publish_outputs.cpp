#include "editor/commands/publish_outputs.h"

#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <stdexcept>

#include "editor/jobs/copy_folder.h"
#include "editor/jobs/modal_job.h"
#include "editor/publish/build_exe.h"
#include "editor/publish/exe_config.h"
#include "editor/publish/exe_icon.h"
#include "editor/publish/publish_names.h"
#include "editor/publish/staged_output.h"
#include "editor/publish/user_path.h"
#include "editor/publish/zip_publish.h"
#include "editor/settings/cd_settings.h"
#include "platform/atomic_file.h"

namespace {

QString In(const QString& folder, const QString& name) { return folder + QLatin1Char('/') + name; }

QString NameOf(const QString& path) { return QFileInfo(path).fileName(); }

}  // namespace

void CopyFileOver(const QString& source, const QString& target) {
  QFile::remove(target);
  // The system's own reason (a full disk, say) rather than a copy routine's summary.
  const std::string failure =
      platform::CopyFileContents(QFile::encodeName(source).toStdString(), QFile::encodeName(target).toStdString());
  if (!failure.empty()) throw std::runtime_error(failure);
}

void PublishHtmlFolder(TModalJob& job, const PublishSources& sources, const QString& bookFolder) {
  StagedOutput book(bookFolder, StagedOutput::Kind::Folder);
  // A book's pages make a copy long enough to freeze the window; it runs beside it.
  TellingUserPath(book.Path(), bookFolder, [&] {
    job.RunBeside([&] {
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
    });
  });
  book.Commit();
}

void AddViewerAndPage(const PublishSources& sources) {
  CopyFileOver(sources.Viewer, In(sources.PublishDir, QLatin1String(kPresenterFileName)));
  // A page written into T already is where the archive takes it from.
  const QString page = In(sources.PublishDir, NameOf(sources.HtmlPage));
  if (QFileInfo(page) != QFileInfo(sources.HtmlPage)) CopyFileOver(sources.HtmlPage, page);
}

bool PublishZipBook(TModalJob& job, UserDialogs& dialogs, const PublishSources& sources, const QString& archive,
                    const editor::TcdSettings& settings) {
  job.RunBeside([&] { AddViewerAndPage(sources); });
  // The archive is written beside an old one and replaces it only once it is complete.
  return ZipPublishFolder(job, dialogs, sources.PublishDir.toStdString(), archive.toStdString(), settings);
}

bool PublishExeBook(TModalJob& job, UserDialogs& dialogs, const PublishSources& sources, const ExeBookSources& exe,
                    const QString& target, const editor::TcdSettings& settings, bool replaceAgreed) {
  const QString archive = exe.WorkDir + QLatin1String(kExeArchiveFileName);
  const protocol::ExeWindowSettings window = ExeWindowSettingsFrom(settings);
  // The archive and the window settings go again however the book ends; a book's archive
  // takes a moment to remove, so that runs beside the window.
  const auto removeScratch = [archive, config = exe.ExeConfigPath] {
    QFile::remove(archive);
    QFile::remove(config);
  };
  return job.ThenTidy(
      [&] {
        job.RunBeside([&] {
          AddViewerAndPage(sources);
          protocol::WriteExeConfig(exe.ExeConfigPath, window);
          // An archive left by an earlier run must never end up in this book.
          QFile::remove(archive);
        });
        if (!ZipPublishFolder(job, dialogs, sources.PublishDir.toStdString(), archive.toStdString(), settings))
          return false;
        return BuildExe(job, dialogs,
                        {exe.Player, target, QString::fromStdString(settings.PExeIconPath), archive, replaceAgreed});
      },
      removeScratch);
}
