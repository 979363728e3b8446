#pragma once

#include "editor/jobs/modal_job.h"

#include <QString>

#include <functional>
#include <type_traits>

// Work for beside the window: removes the folder tree at `path`, if it is a folder.
std::function<void()> ScratchFolderRemoval(QString path);

// Runs `body` of a Preview or Publish run with `path` as the run's scratch folder. Anything an
// interrupted run left there goes first, so that no page of an older book reaches this one,
// and the folder goes again when `body` ends, however it ends. A book's pages take long enough
// to remove to freeze the window, so both removals run beside it (the window keeps handling
// its events); what cannot be removed stays, and the next run removes it first.
template <class Body>
auto InScratchFolder(TModalJob& job, const QString& path, Body&& body) -> std::invoke_result_t<Body&> {
  try {
    job.RunBeside(ScratchFolderRemoval(path));
  } catch (...) {
    // Left for the run's end, or the next run.
  }
  return job.ThenTidy(body, ScratchFolderRemoval(path));
}
