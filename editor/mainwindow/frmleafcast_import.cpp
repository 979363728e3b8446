// Making a book from a PDF: Import PDF and a PDF dropped on the main window.
#include "editor/mainwindow/frmleafcast.h"
#include "editor/widgets/app_title.h"

#include "common/dropped_files.h"
#include "common/folder_tree.h"
#include "common/paths.h"
#include "common/private_folder.h"
#include "common/protocol/renderer_protocol.h"
#include "common/ui_strings.h"
#include "editor/book/step_items.h"
#include "editor/files/kept_files.h"
#include "editor/import/add_page_images.h"
#include "editor/import/convert_pdf.h"
#include "editor/import/import_failure.h"
#include "editor/import/page_images.h"
#include "editor/jobs/modal_job.h"
#include "editor/jobs/program_end.h"
#include "editor/jobs/wait_cursor.h"
#include "platform/thumbs/thumb_list_view.h"
#include "platform/ui/user_dialogs.h"
#include "platform/vector/vect_view.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

void Tfrmleafcast::ConnectImport() {
  connect(actOpenPDF, &QAction::triggered, this, &Tfrmleafcast::actOpenPDFExecute);
  connect(this, &Tfrmleafcast::FilesDropped, this, &Tfrmleafcast::WMDropFiles);
}

void Tfrmleafcast::actOpenPDFExecute() {
  if (!MayReplaceBook()) return;
  FileDialogRequest request;
  request.Folder = QString::fromStdString(common::GetMyDocumentsFolder());
  request.Filter = QStringLiteral("PDF File|*.pdf");
  const QStringList chosen = FDialogs.OpenFileNames(this, request);
  if (chosen.isEmpty()) return;
  ImportPdf(chosen.first(), true);
}

void Tfrmleafcast::WMDropFiles(const QMimeData* drop) {
  std::vector<std::string> found;
  common::GetDroppedFiles(found, drop, ".pdf");
  QStringList files;
  for (const std::string& file : found) files << QString::fromStdString(file);
  // The drop ends here: the program the files came from is let go before a question is
  // asked or a page rendered.
  QMetaObject::invokeMethod(
      this, [this, files] { OpenDroppedFiles(files); }, Qt::QueuedConnection);
}

void Tfrmleafcast::OpenDroppedFiles(const QStringList& files) {
  // A drop that waited while a conversion ran is not started inside it.
  if (!actOpenPDF->isEnabled()) return;
  if (!MayReplaceBook()) return;
  if (files.isEmpty()) return;
  ImportPdf(files.first(), false);
}

bool Tfrmleafcast::MayReplaceBook() {
  if (ievMleft->imageCount() == 0) return true;
  const MessageAnswer answer = FDialogs.ShowMessage(this, QString::fromStdString(common::UiStrings[38]),
                                                    ApplicationTitle(), MessageButtons::YesNo, MessageIcon::Question);
  return answer == MessageAnswer::Yes;
}

void Tfrmleafcast::ResetBook() {
  ForgetProjectFile();
  mmoDescription->clear();
  ievMleft->clear();
  ievPreview->document().removeAllObjects();
  ievPreview->blankPicture();
  FStepList.ClearSteps();
  if (FCurrentStep) FCurrentStep->ClearVects();
  FModified = false;
  {
    // The attachment list outlives the book, and so do the files it names.
    const KeptFiles kept(ListedAttachmentFiles(), FWorkDir);
    common::DeleteFolderTree(FWorkDir.toStdString() + "files");
    CreateWorkFolders();
  }
  UpdateObjectToolbar();
  UpdateEditActions();
  UpdateToolActions();
  UpdatePageActions();
}

void Tfrmleafcast::ImportPdf(const QString& PdfPath, bool BusyCursor) {
  TConvertResult result;
  // Pages of this import that are in the book.
  int pagesIn = 0;
  {
    // The arrow with the small hourglass: the window stays usable during the import.
    std::optional<WaitCursor> cursor;
    if (BusyCursor) cursor.emplace(Qt::BusyCursor);

    // The pages are drawn into a hidden folder inside the working folder, apart from the book's "files": until the
    // first one is there, the book that is open stays exactly as it was.
    const QString staging = FWorkDir + QStringLiteral(".import");
    // A link in place of the working folder's folders would have the old pages deleted,
    // and the new ones written, wherever it leads: checked before anything is written.
    std::string problem = WorkFoldersProblem();
    // Removes a link as a link; the target is never entered.
    common::DeleteFolderTree(staging.toStdString());
    if (problem.empty() && !CreatePrivateFolder(staging.toStdString()))
      problem = "The folder \"" + staging.toStdString() + "\" cannot be used: " + std::strerror(errno) + ".";
    if (!problem.empty()) {
      FDialogs.ShowMessage(this, QString::fromStdString(problem), QString::fromStdString(common::UiStrings[14]),
                           MessageButtons::Ok, MessageIcon::Warning);
      return;
    }
    // Nothing may change the book, or start another import, until the last page is in the
    // list: the window handles its events all along. The conversion is a job of its own inside
    // this one; it leaves the progress window up while the pages go into the book. Once they
    // are in, or on an error, it goes; a window the user closed stays hidden for the next job.
    TModalJob job(this);
    job.EndProgress(TProgressEnd::FreeWhenShown);
    bool bookReplaced = false;

    TConvertPdfContext context;
    context.NormalPicDir = staging;
    context.RendererPath = AppFile(QString::fromLatin1(renderer_protocol::kRendererFileName));
    context.PageCount = FImportPageCount;
    context.MainWindow = this;
    context.Timeouts = FImportTimeouts;
    context.ProgressStaysUp = true;
    context.Stopped = [this] { return FProgramEnd->Requested(); };
    context.FirstPageWritten = [this, &bookReplaced] {
      // Pages only exist here when the user agreed to replace them.
      if (ievMleft->imageCount() > 0) {
        ResetBook();
      } else {
        RemovePagePictures(FNormalPicDir);
        // A book without pages has no thumbnails nor narrations: what an earlier book left
        // there must not reach this one's project or output.
        common::DeleteFolderContents(FModePicDir.toStdString());
        common::DeleteFolderContents(FMusicDir.toStdString());
      }
      bookReplaced = true;
    };
    result = ConvertPdf(PdfPath, context);

    if (bookReplaced) {
      // A picture that cannot be moved in ends the book before it, as one that could not be
      // written does: the book's page N is always the file's page N.
      const TPictureMove moved = MovePagePictures(staging, FNormalPicDir);
      if (moved.SystemError != 0) {
        result.Failure = TImportFailure::PageNotWritten;
        result.Page = int(moved.Page);
        result.SystemError = moved.SystemError;
        result.Picture = moved.Target;
        result.Cancelled = false;
      }
      pagesIn = AddImportedPages(job);
    }
    common::DeleteFolderTree(staging.toStdString());
  }
  if (result.Failure == TImportFailure::PageNotWritten)
    FDialogs.ShowMessage(this, ImportNotWrittenText(PdfPath, result.Page, result.Picture, result.SystemError, pagesIn),
                         QString::fromStdString(common::UiStrings[14]), MessageButtons::Ok, MessageIcon::Warning);
  else if (result.Failure != TImportFailure::None)
    FDialogs.ShowMessage(this, ImportFailureText(result.Failure, PdfPath, result.Page),
                         QString::fromStdString(common::UiStrings[14]), MessageButtons::Ok, MessageIcon::Warning);
  else if (!result.Cancelled && result.Written > 0 && result.Written < result.FilePages)
    FDialogs.ShowMessage(this, ImportShortfallText(PdfPath, result.Written, result.FilePages),
                         QString::fromStdString(common::UiStrings[14]), MessageButtons::Ok, MessageIcon::Warning);
}

int Tfrmleafcast::AddImportedPages(TModalJob& job) {
  const QStringList pictures = ListPageImages(FNormalPicDir);
  // The progress window counts this part too, unless the user closed it: a close now stops
  // the adding, and the book keeps the pages in the list.
  job.FollowShownProgress();
  const auto showCount = [&job, total = int(pictures.size())](int added) {
    job.ShowRange(total);
    job.ShowPosition(added);
    job.ShowCaption(QStringLiteral("thumbnail %1 of %2").arg(added).arg(total));
  };
  showCount(0);
  bool firstShown = false;
  TPageImagesTarget target{FStepList,
                           *ievMleft,
                           mmoDescription->toPlainText(),
                           [this, &firstShown] {
                             // Page 1 is shown since its run went in, and nothing could change it
                             // since; it is read again only when no page went in before.
                             if (!firstShown) {
                               mmoDescription->clear();
                               ievMleftImageSelect(0);
                             }
                             UpdateObjectToolbar();
                             UpdateToolActions();
                             UpdatePageActions();
                           },
                           [this, &showCount, &firstShown](int added) {
                             // Page 1 is shown as soon as it is in, and the status and the title
                             // tell the book as it stands while the rest come; they are right
                             // before showing the page lets the window's events through.
                             const bool first = !std::exchange(firstShown, true);
                             if (first) {
                               lbdemo->hide();
                               ievMleft->selectWithoutEvent(0);
                             }
                             UpdatePageActions();
                             ShowModifiedMark();
                             showCount(added);
                             if (first) ievMleftImageSelect(0);
                           },
                           [&job] { return job.Cancelled(); }};
  const int added = AddPageImages(pictures, target, job);
  // Pictures whose pages did not go in are no part of the book.
  for (int i = added; i < pictures.size(); ++i) QFile::remove(pictures[i]);
  ShowModifiedMark();
  return added;
}
