#pragma once

#include "editor/book/user_config_input.h"
#include "editor/book/user_config_source.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace editor {
class TcdSettings;
}
namespace lc {
class TStepItems;
class TStepList;
class VectView;
}  // namespace lc

// What a rendering pass works on: the main window's book, editor view and working
// folders, borrowed for the pass.
struct TRenderPassTarget {
  lc::TStepList& FStepList;
  // The editor view, whose template object new objects are made from; the pass leaves
  // the page it shows alone.
  lc::VectView& ievPreview;
  QStringList& FThumbList;
  // Working sub-folders, without trailing "/".
  QString FModePicDir;
  QString FAttachDir;
  QString FMusicDir;
  QString FLogoDir;
  QString FUserConfigDir;
  // The program folder, with trailing "/": the default logo and photo and the viewer.
  QString ProgramFolder;
  const editor::TcdSettings& Settings;
  // The page list in its order: each thumbnail's file name (its page picture) and caption.
  std::vector<UserConfigPageListEntry> PageList;
  // The rows of the attachment list, as shown.
  std::vector<UserConfigAttachment> Attachments;
  // The main window: the progress window is centred on it, and the commands that change
  // the book are blocked while the pass runs.
  QWidget* MainWindow = nullptr;
  // The page list's lookup of the step a page picture belongs to.
  std::function<std::shared_ptr<lc::TStepItems>(const QString& fileName)> FindStep;
  // The main window's copy of a whole folder into another one: empty when it worked,
  // else the file that failed and the system's reason.
  std::function<QString(const QString& source, const QString& targetFolder)> CopyFolder;
  // When set and true, the program is ending: the pass stops after the page it waits for
  // (the user's close of the progress window does not stop it).
  std::function<bool()> Stopped;
};

enum class TRenderPassKind { Preview, Publish };

// The pass that turns the book into what the viewer plays, under the root folder T:
// every page flattened with its objects into T/files/normalpic, the thumbnails made, the
// files the attachment rows name copied into T/files/attachment, the default logo and
// photo put in place, "UserConfig.xml" written and the other working sub-folders copied
// into T/files; a preview also gets the viewer beside them. Progress shows in the
// progress window, which stays up for the caller to free.
//
// Throws std::runtime_error when a page or picture cannot be read or written, when a
// page has no picture or no step, or when a copy fails (naming the file and the system's
// reason); the progress window is then gone, and whatever was written under T stays for
// the caller to remove. Throws TJobStopped (editor/jobs/program_end.h), the same way, when
// `Stopped` says so: after a page, and after the files are laid out, so that a preview is
// not shown nor an output made.
void RenderPagesForViewer(const QString& T, TRenderPassTarget& target, TRenderPassKind kind);
