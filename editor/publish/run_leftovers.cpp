#include "editor/publish/run_leftovers.h"

#include "common/folder_tree.h"
#include "editor/publish/publish_names.h"
#include "editor/publish/staged_output.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <exception>

namespace {

// The files a run writes straight into the working folder: the EXE book's archive, the
// unfinished copies the archive writer makes beside it ("files.zip.XXXXXX"), and the book's
// page, which runs of earlier versions wrote there.
bool RunFile(const QString& name) {
  const QString archive = QLatin1String(kExeArchiveFileName);
  return name == archive || name.startsWith(archive + QLatin1Char('.')) ||
         name.endsWith(QLatin1String(".html"), Qt::CaseInsensitive);
}

}  // namespace

void RemoveRunLeftovers(const QString& workDir, const QString& lastOutput) {
  const QDir work(workDir);
  for (const char* scratch : {"Preview", "Publish"}) {
    const QString folder = work.filePath(QLatin1String(scratch));
    if (QFileInfo(folder).isDir()) common::DeleteFolderTree(QFile::encodeName(folder).toStdString());
  }
  for (const QFileInfo& entry : work.entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
    if (RunFile(entry.fileName())) QFile::remove(entry.filePath());
  if (lastOutput.isEmpty() || QDir::isRelativePath(lastOutput) || !QFileInfo(lastOutput).absoluteDir().exists()) return;
  try {
    ResolveStagedLeftovers(lastOutput);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
  }
}
