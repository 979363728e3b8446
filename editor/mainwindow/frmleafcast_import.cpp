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
#include "editor/jobs/wait_cursor.h"
#include "platform/thumbs/thumb_list_view.h"
#include "platform/ui/user_dialogs.h"
#include "platform/vector/vect_view.h"

#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScopeGuard>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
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
    bool bookReplaced = false;

    TConvertPdfContext context;
    context.NormalPicDir = staging;
    context.RendererPath = AppFile(QString::fromLatin1(renderer_protocol::kRendererFileName));
    context.PageCount = FImportPageCount;
    context.MainWindow = this;
    context.Timeouts = FImportTimeouts;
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
      MovePagePictures(staging, FNormalPicDir);
      // Every picture passes through the editor view on its way in; the user sees the first
      // page once it exists and nothing else until the import ends, not a run of pages under
      // the demo label.
      QWidget* surface = ievPreview->viewport();
      surface->setUpdatesEnabled(false);
      const auto thaw = qScopeGuard([surface] { surface->setUpdatesEnabled(true); });
      const auto showFirstPage = [this, surface](int k) {
        if (k != 0) return;
        lbdemo->hide();
        surface->setUpdatesEnabled(true);
        surface->repaint();
        surface->setUpdatesEnabled(false);
      };
      TPageImagesTarget target{FStepList,
                               FCurrentStep,
                               *ievMleft,
                               *ievPreview,
                               mmoDescription->toPlainText(),
                               [this, surface] {
                                 mmoDescription->clear();
                                 // Page 1 is back in the view before the view paints again.
                                 ievMleftImageSelect(0);
                                 surface->setUpdatesEnabled(true);
                                 UpdateObjectToolbar();
                                 UpdateToolActions();
                                 UpdatePageActions();
                               },
                               showFirstPage};
      AddPageImages(ListPageImages(FNormalPicDir), target);
    }
    common::DeleteFolderTree(staging.toStdString());
  }
  if (result.Failure != TImportFailure::None)
    FDialogs.ShowMessage(this, ImportFailureText(result.Failure, PdfPath, result.Page),
                         QString::fromStdString(common::UiStrings[14]), MessageButtons::Ok, MessageIcon::Warning);
  else if (!result.Cancelled && result.Written > 0 && result.Written < result.FilePages)
    FDialogs.ShowMessage(this, ImportShortfallText(PdfPath, result.Written, result.FilePages),
                         QString::fromStdString(common::UiStrings[14]), MessageButtons::Ok, MessageIcon::Warning);
}
