#include "editor/publish/render_pass.h"

#include "common/folder_tree.h"
#include "common/paths.h"
#include "common/safe_format.h"
#include "common/ui_strings.h"
#include "editor/book/book_files.h"
#include "editor/book/step_items.h"
#include "editor/book/step_list.h"
#include "editor/book/user_config_writer.h"
#include "editor/jobs/modal_job.h"
#include "editor/publish/copy_file_attachments.h"
#include "editor/publish/page_render_jobs.h"
#include "editor/publish/publish_names.h"
#include "editor/publish/thumbnail.h"
#include "platform/atomic_file.h"
#include "platform/vector/vect_view.h"
#include "platform/worker_job.h"

#include <QDir>
#include <QFile>

#include <exception>
#include <filesystem>
#include <stdexcept>
#include <utility>

namespace {

constexpr int kProgressCaption = 37;

QString Joined(const QString& folder, const QString& name) {
  return QString::fromStdString(common::AddBackslash(folder.toStdString())) + name;
}

// Installed files are copied over what is there; a missing one leaves the target missing.
// A default the program folder lacks is left out; one that cannot be placed ends the run.
void CopyReplacing(const QString& source, const QString& target) {
  if (!QFile::exists(source)) return;
  if (const std::string failure =
          platform::CopyFileContents(QFile::encodeName(source).toStdString(), QFile::encodeName(target).toStdString());
      !failure.empty())
    throw std::runtime_error(failure);
}

QString ProgressCaption(const QString& picture, int count) {
  const std::string name = common::FileNameNoExt(picture.toStdString());
  return QString::fromStdString(
      common::FormatText(common::UiStrings.at(kProgressCaption), {name, std::int64_t{count}}));
}

// Removes from a folder of the laid-out book every entry but those named: the working
// folder may still hold the thumbnails and narrations of a book opened before or of pages
// removed since, and none of them belongs to this book.
void KeepOnly(const QString& folder, const QStringList& names) {
  namespace fs = std::filesystem;
  std::error_code error;
  std::vector<fs::path> strays;
  for (const fs::directory_entry& entry : fs::directory_iterator(QFile::encodeName(folder).toStdString(), error))
    if (!names.contains(QFile::decodeName(entry.path().filename().string().c_str()))) strays.push_back(entry.path());
  for (const fs::path& stray : strays) {
    if (fs::is_directory(fs::symlink_status(stray, error)))
      common::DeleteFolderTree(stray.string());
    else if (!fs::remove(stray, error) && error)
      throw std::runtime_error("Cannot remove \"" + stray.string() + "\": " + error.message());
  }
}

// Every page's job, in page-list order, each with a copy of its step: what the pages are
// rendered from away from the window.
std::vector<TPageJob> PageJobs(const QString& normalPicDir, const TRenderPassTarget& t) {
  std::vector<TPageJob> jobs;
  const lc::VectObject& templateObject = t.ievPreview.document().templateObject();
  for (std::size_t i = 0; i < t.PageList.size(); ++i) {
    const QString F = t.PageList[i].fileName;
    if (F.isEmpty()) throw std::runtime_error("Page " + std::to_string(i + 1) + " of the book has no picture.");
    std::shared_ptr<lc::TStepItems> step = t.FindStep(F);
    if (!step) throw std::runtime_error("The page picture " + F.toStdString() + " belongs to no page of the book.");
    jobs.push_back(TPageJob{F, Joined(normalPicDir, QString::fromStdString(common::ExtractFileName(F.toStdString()))),
                            t.FModePicDir, DetachedStep(*step), templateObject});
  }
  return jobs;
}

// Everything after the pages: the attachments, the default logo and photo, the viewer
// configuration, the working sub-folders and, for a preview, the viewer. Runs beside the
// window, so it touches no widget and reads nothing of the book: `config` is the book as the
// pass found it, with each page picture's size as read beside its page.
void LayOutFiles(const QString& T, TRenderPassTarget& t, TRenderPassKind kind, UserConfigInput config,
                 const QStringList& narrations) {
  // The file attachments, then the default logo and photo where the book has none. Only
  // the files the rows name go with the book, each under its own name: a removed
  // attachment or the project's own list must never reach a reader.
  const QString files = Joined(T, QStringLiteral("files"));
  const QString attachments = Joined(files, QStringLiteral("attachment"));
  if (!QDir().mkpath(attachments)) throw std::runtime_error("Cannot create the folder " + attachments.toStdString());
  // The thumbnails, by far the most files, are final: they are copied beside everything
  // that comes before them, and a failure there is still told in its place, the last.
  // Whatever ends the pass early waits for that copy first.
  QString thumbnailsFailure;
  platform::WorkerJob thumbnails([&t, files, &thumbnailsFailure](const std::atomic<bool>&) {
    thumbnailsFailure = t.CopyFolder(t.FModePicDir, files);
  });
  const std::vector<UserConfigAttachment> stored = CopyFileAttachments(t.Attachments, attachments, t.FAttachDir);
  for (const char* name : {"logo.jpg", "author.jpg"}) {
    const QString target = Joined(t.FLogoDir, QLatin1String(name));
    if (!QFile::exists(target))
      CopyReplacing(t.ProgramFolder + QStringLiteral("Default/") + QLatin1String(name), target);
  }

  // The viewer configuration, naming the attachments as they were stored.
  config.attachments = stored;
  WriteUserConfig(Joined(t.FUserConfigDir, QStringLiteral("UserConfig.xml")), config, t.FThumbList);

  // The working sub-folders into the book. A book that lacks a narration or the viewer's
  // configuration is no book.
  for (const QString& folder : {t.FMusicDir, t.FLogoDir, t.FUserConfigDir})
    if (const QString failure = t.CopyFolder(folder, files); !failure.isEmpty())
      throw std::runtime_error(failure.toStdString());
  thumbnails.Wait();
  if (!thumbnailsFailure.isEmpty()) throw std::runtime_error(thumbnailsFailure.toStdString());
  QStringList pictures;
  for (const UserConfigPageListEntry& page : t.PageList) pictures << page.fileName;
  KeepOnly(Joined(files, QStringLiteral("modepic")), lc::FileNames(pictures));
  KeepOnly(Joined(files, QStringLiteral("backgroundmusic")), lc::FileNames(narrations));

  // A preview plays beside its files, so the viewer goes there too.
  if (kind == TRenderPassKind::Preview)
    CopyReplacing(t.ProgramFolder + QStringLiteral("Default/") + QLatin1String(kPresenterFileName),
                  Joined(T, QLatin1String(kPresenterFileName)));
}

void RunPass(TModalJob& job, const QString& T, TRenderPassTarget& t, TRenderPassKind kind) {
  // The folder of the flattened pages.
  const QString normalPicDir = Joined(T, QStringLiteral("files/normalpic"));
  if (!QDir().mkpath(normalPicDir)) throw std::runtime_error("Cannot create the folder " + normalPicDir.toStdString());

  // The bar counts the pages.
  const int count = int(t.PageList.size());
  job.ShowProgress(count);

  // Pages are independent: they are rendered side by side, and taken in page order.
  // The bar counts the pages on disk, in whatever order they are finished; the user may
  // have closed the progress window, and the pass goes on without it.
  int finished = 0;
  TPageRenderer renderer(PageJobs(normalPicDir, t), [&](int page) {
    ++finished;
    job.ShowCaption(ProgressCaption(t.PageList[std::size_t(page)].fileName, count));
    job.ShowPosition(finished);
  });
  // What the viewer is told of the pages is taken with them, in the same moment: the
  // files are laid out beside the window, which must not be read from there.
  UserConfigInput config = CollectUserConfigInput(t.PageList, t.FStepList, t.Settings, {}, t.FLogoDir);
  for (int i = 0; i < count; ++i) {
    const QString& F = t.PageList[std::size_t(i)].fileName;
    job.WaitUntil([&] { return renderer.Finished(i); });
    const TPageResult page = renderer.Result(i);
    t.FThumbList.append(ThumbLine(F, page.Thumbnail));
    config.pages[std::size_t(i)].pictureSize = page.Picture;
    job.HandlePendingMessages();
    // The pages not yet started are dropped when the renderer goes.
    job.ThrowIfStopped();
  }
  // The rest only moves files; it runs beside the window, which goes on drawing itself.
  // The editor view keeps the page the user selected: the pages were drawn away from it.
  const QStringList narrations = lc::NarrationFiles(t.FStepList);
  job.RunBeside([&] { LayOutFiles(T, t, kind, std::move(config), narrations); });
  job.ThrowIfStopped();
}

}  // namespace

void RenderPagesForViewer(const QString& T, TRenderPassTarget& target, TRenderPassKind kind) {
  if (!target.FindStep || !target.CopyFolder)
    throw std::logic_error("RenderPagesForViewer needs the page lookup and the folder copy");
  // Pending events are handled after every page; nothing may change the book meanwhile.
  TModalJob job(target.MainWindow, Qt::WaitCursor, target.Stopped);
  try {
    RunPass(job, T, target, kind);
  } catch (...) {
    // Nobody is left to take the progress window down after an error.
    job.FreeProgress();
    throw;
  }
  // The caller goes on with the progress window, and takes it down.
  job.EndProgress(TProgressEnd::Keep);
}
