#include "editor/import/convert_pdf.h"

#include "common/text_helpers.h"
#include "editor/import/page_images.h"
#include "editor/jobs/modal_job.h"

#include <QDir>
#include <QFileInfo>

#include <exception>
#include <memory>

namespace {

// The editor's fixed settings for the renderer: JPEG quality 100 at 125 dots per inch,
// smoothed.
constexpr int kQuality = 100;
constexpr int kResolution = 125;
constexpr int kSmoothing = 1;

// The pages First .. Last in order.
struct TPageList {
  int First;
  int Last;
  int Count() const { return Last >= First ? Last - First + 1 : 0; }
  int At(int Index) const { return First + Index; }
};

TConvertResult Failed(TImportFailure Failure, int Page = 0, int Written = 0) {
  TConvertResult Result;
  Result.Failure = Failure;
  Result.Page = Page;
  Result.Written = Written;
  return Result;
}

TConvertResult CancelledAfter(int Written) {
  TConvertResult Result;
  Result.Cancelled = true;
  Result.Written = Written;
  return Result;
}

TImportFailure FailureOfPage(TRendererAnswer Answer) {
  return Answer == TRendererAnswer::TimedOut ? TImportFailure::PageTimedOut : TImportFailure::PageFailed;
}

}  // namespace

TConvertResult ConvertPdf(const QString& PdfPath, const TConvertPdfContext& Context) {
  if (common::LowerTrim(PdfPath.toStdString()).empty()) return {};
  // While events are handled during the conversion, nothing may start a second import or
  // free the book under this one. The progress window is hidden on every way out; a
  // conversion that ran to its end frees it. Its close is the Cancel.
  TModalJob Job(Context.MainWindow, std::nullopt, Context.Stopped);
  Job.ShowProgress();
  // A close seen between two pages still lets the next page through, as one seen while a
  // page is drawn ends the wait for it at once.
  bool ClosedBeforeRequest = false;
  const auto ClosedDuringRequest = [&] { return Job.Cancelled() && (!ClosedBeforeRequest || Job.Stopped()); };

  // A hostile file may keep the reader busy for a while; the window must not freeze meanwhile.
  // A count given up on is told to stop, so that it does not run on behind the editor.
  const auto CountPages = Context.PageCount;
  const std::optional<TReaderPageCount> Count =
      Job.RunBesideUntilCancelled<TReaderPageCount>([CountPages, PdfPath](const std::atomic<bool>& Stop) {
        return CountPages ? CountPages(PdfPath, &Stop) : TReaderPageCount{};
      });
  if (!Count) return CancelledAfter(0);
  // A file our reader cannot count may still be one the renderer draws (a filter or a security
  // handler only it decodes): it is asked, and the file is refused for the reader's reason only
  // when it cannot count the pages either.
  const TImportFailure ReaderFailure = FailureOfCount(*Count);
  if (ReaderFailure != TImportFailure::None && !RendererMayCount(*Count)) return Failed(ReaderFailure);

  // Pictures an earlier conversion left behind must not pass for pages of this one.
  RemovePagePictures(Context.NormalPicDir);
  std::unique_ptr<TPDFToImageConnector> Connector;
  try {
    Connector = std::make_unique<TPDFToImageConnector>(QStringLiteral("qvl"), true, 0, 2, QString(), kQuality,
                                                       Context.RendererPath, Context.Timeouts);
    Connector->SetCancelTest(ClosedDuringRequest);
    Connector->StartProcessor();
  } catch (const std::exception&) {
    return Failed(TImportFailure::RendererNotStarted);
  }
  const TRendererAnswer Opened = Connector->OpenDocument(PdfPath, Context.NormalPicDir, kResolution, kSmoothing);
  switch (Opened) {
    case TRendererAnswer::Done:
      break;
    case TRendererAnswer::Cancelled:
      Connector->EndJob();
      return CancelledAfter(0);
    case TRendererAnswer::Refused:
    case TRendererAnswer::NotWritten:
      Connector->EndJob();
      return Failed(ReaderFailure != TImportFailure::None ? ReaderFailure : TImportFailure::RendererCannotOpen);
    case TRendererAnswer::NotReady:
      return Job.Cancelled() ? CancelledAfter(0) : Failed(TImportFailure::RendererNotStarted);
    case TRendererAnswer::TimedOut:
    case TRendererAnswer::RendererGone:
      if (ReaderFailure != TImportFailure::None) return Failed(ReaderFailure);
      // Opening the document is the first thing the renderer does for page 1.
      return Failed(FailureOfPage(Opened), 1);
  }
  // The renderer is the one that draws: when it can draw another number of pages than the
  // reader counted, its count decides, so that page N of the book is always its page N.
  int Drawable = 0;
  if (Connector->DocumentPageCount(Drawable) == TRendererAnswer::Cancelled) {
    Connector->EndJob();
    return CancelledAfter(0);
  }
  if (ReaderFailure != TImportFailure::None && Drawable <= 0) {
    Connector->EndJob();
    return Failed(ReaderFailure);
  }
  const int N = Drawable > 0 ? Drawable : Count->Pages;
  // The pages the file holds, as far as anyone could count them.
  const int FilePages = ReaderFailure == TImportFailure::None ? Count->Pages : N;
  // The page list 1 .. N is walked, not stored: N comes from the file, and a file that
  // claims billions of pages must not take the editor's memory.
  const TPageList PageList{1, N};
  Job.ShowRange(N);
  Job.ShowPosition(0);

  int Written = 0;
  for (int i = 0; i < PageList.Count(); ++i) {
    const int p = PageList.At(i);
    ClosedBeforeRequest = Job.Cancelled();
    if (ClosedBeforeRequest && Job.Stopped()) {
      Connector->EndJob();
      return CancelledAfter(Written);
    }
    const TRendererAnswer Answer = Connector->RenderPage(p, false);
    if (Answer == TRendererAnswer::Cancelled) {
      Connector->EndJob();
      return CancelledAfter(Written);
    }
    // A page counts only with its picture: the folder is what the book is made from.
    const QString Picture = QDir(Context.NormalPicDir).filePath(QStringLiteral("%1.jpg").arg(p));
    const bool PictureThere = QFileInfo(Picture).isFile();
    if (Answer != TRendererAnswer::Done || !PictureThere) {
      const int SystemError = Connector->PageError();
      Connector->EndJob();
      // The pages written so far go on into the book.
      if (Context.ProgressStaysUp && Written > 0) Job.EndProgress(TProgressEnd::Keep);
      if (Answer == TRendererAnswer::NotWritten) {
        // The disk's failure, not the renderer's: told with the picture and the reason.
        TConvertResult Result = Failed(TImportFailure::PageNotWritten, p, Written);
        Result.SystemError = SystemError;
        Result.Picture = Picture;
        return Result;
      }
      return Failed(FailureOfPage(Answer), p, Written);
    }
    Written = p;
    if (p == 1 && Context.FirstPageWritten) Context.FirstPageWritten();
    // The user's close of the progress window is seen when events were handled after
    // the previous page; the window stays, hidden, for the next job.
    if (Job.Cancelled()) {
      Connector->EndJob();
      return CancelledAfter(Written);
    }
    Job.ShowPosition(i + 1);
    Job.ShowCaption(QStringLiteral("page %1 of %2").arg(i + 1).arg(N));
    Job.HandlePendingMessages();
  }

  if (Context.ProgressStaysUp && Written > 0)
    Job.EndProgress(TProgressEnd::Keep);
  else
    Job.FreeProgress();
  Connector->EndJob();
  TConvertResult Result;
  Result.Written = Written;
  Result.FilePages = FilePages;
  return Result;
}
