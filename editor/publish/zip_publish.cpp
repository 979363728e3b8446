/*
 * Packs a book's publish folder into a ZIP archive as part of a modal job. ZipPublishEntries lists
 * the files. ZipPublishFolder picks the password, shows the busy cursor and hands off to
 * PackOffWindowThread, which sets up the job's progress window and runs WriteZipArchive beside it.
 * Any exception becomes a message box and a false result.
 */
#include "editor/publish/zip_publish.h"

#include <atomic>
#include <exception>
#include <vector>

#include "common/folder_tree.h"
#include "common/paths.h"
#include "common/protocol/exe_config.h"
#include "common/ui_strings.h"
#include "editor/jobs/modal_job.h"
#include "editor/jobs/wait_cursor.h"
#include "editor/publish/publish_names.h"
#include "editor/publish/publish_target.h"
#include "editor/publish/zip_archive.h"
#include "editor/settings/cd_settings.h"
#include "platform/ui/user_dialogs.h"

namespace {

constexpr int kPackingCaption = 41;
constexpr int kProgressSteps = 100;

// Packs on a worker thread, so that the editor keeps drawing itself; the progress window,
// when the job follows one, follows the packing under its own caption.
void PackOffWindowThread(TModalJob& job, const QString& root, const QStringList& entries, const QString& archive,
                         const QString& password) {
  job.ShowCaption(QString::fromStdString(common::UiStrings.at(kPackingCaption)));
  job.ShowRange(kProgressSteps);
  job.ShowPosition(0);
  // The packing callback writes this value and the position update reads it. The two may run on
  // different threads, so the value is atomic.
  std::atomic<double> done{0};
  const auto pack = [&] { WriteZipArchive(root, entries, archive, password, [&done](double share) { done = share; }); };
  // The share maps onto the 100 steps by truncation, so a share of 0.376 shows as position 37.
  job.RunBeside(pack, [&] { job.ShowPosition(static_cast<int>(done * kProgressSteps)); });
}

}  // namespace

QStringList ZipPublishEntries(const std::string& publishDir, const editor::TcdSettings& settings) {
  const std::string root = common::AddBackslash(publishDir);
  std::vector<std::string> files;
  common::ListFiles(root + "files", files, "*.*", true);
  files.push_back(root + kPresenterFileName);
  files.push_back(root + settings.FlashName + ".html");
  if (settings.FlashType == kExeBook) files.push_back(root + protocol::kExeConfigFileName);

  QStringList entries;
  for (const std::string& file : files) entries << QString::fromStdString(file);
  return entries;
}

bool ZipPublishFolder(TModalJob& job, UserDialogs& dialogs, const std::string& publishDir,
                      const std::string& archivePath, const editor::TcdSettings& settings) {
  // An empty password makes WriteZipArchive skip encryption.
  const QString password = settings.FlashType == kExeBook ? QString() : QString::fromStdString(settings.PHtmlKeyWord);
  QString failure;
  try {
    // The cursor object sits inside the try, so the cursor is restored before the message box
    // appears.
    const WaitCursor cursor;
    PackOffWindowThread(job, QString::fromStdString(publishDir), ZipPublishEntries(publishDir, settings),
                        QString::fromStdString(archivePath), password);
    return true;
  } catch (const std::exception& error) {
    failure = QString::fromUtf8(error.what());
  }
  // UI string 33 comes before the reason, and UI string 14 is the box's title.
  dialogs.ShowMessage(job.Window(), QString::fromStdString(common::UiStrings[33]) + failure + QLatin1Char(' '),
                      QString::fromStdString(common::UiStrings[14]), MessageButtons::Ok, MessageIcon::Error);
  return false;
}
