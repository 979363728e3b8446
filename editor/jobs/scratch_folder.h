#pragma once

#include <QString>

// The scratch folder of one Preview or Publish run. Anything an interrupted run left there
// goes first, so that no page of an older book reaches this one, and the folder goes again
// when the run ends, however it ends. A book's pages take long enough to remove to freeze
// the window, so both removals run beside it (the window keeps handling its events); what
// cannot be removed stays, and the next run removes it first.
class ScratchFolder {
 public:
  explicit ScratchFolder(QString path);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

 private:
  QString FPath;
};
