#include "editor/jobs/scratch_folder.h"

#include "common/folder_tree.h"
#include "editor/jobs/off_window_thread.h"

#include <QFileInfo>

namespace {

void RemoveBesideWindow(const QString& folder) {
  try {
    RunOffWindowThread([&folder] {
      if (QFileInfo(folder).isDir()) common::DeleteFolderTree(folder.toStdString());
    });
  } catch (...) {
    // Left for the next run, which removes it first.
  }
}

}  // namespace

ScratchFolder::ScratchFolder(QString path) : FPath(std::move(path)) { RemoveBesideWindow(FPath); }

ScratchFolder::~ScratchFolder() { RemoveBesideWindow(FPath); }
