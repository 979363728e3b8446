/*
 * Builds deferred removal work for a scratch folder, holding its own copy of the path.
 */
#include "editor/jobs/scratch_folder.h"

#include "common/folder_tree.h"

#include <QFileInfo>

std::function<void()> ScratchFolderRemoval(QString path) {
  return [path = std::move(path)] {
    if (QFileInfo(path).isDir()) common::DeleteFolderTree(path.toStdString());
  };
}
