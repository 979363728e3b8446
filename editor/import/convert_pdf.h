#pragma once

#include "editor/import/import_failure.h"
#include "editor/import/pdf_to_image_connector.h"
#include "editor/import/reader_page_count.h"

#include <QString>

#include <atomic>
#include <functional>

class QWidget;

// What a PDF conversion needs from the editor.
struct TConvertPdfContext {
  QString NormalPicDir;  // where the page pictures are written, no trailing "/"
  QString RendererPath;  // the page renderer in the program folder
  // Pages of the file with the reader's reason when it cannot read it. Runs on a thread of
  // its own, so it must not touch the editor; it should end soon once Stop is set (the
  // count was given up on), whatever it answers then.
  std::function<TReaderPageCount(const QString& PdfPath, const std::atomic<bool>* Stop)> PageCount;
  // Called once the first page's picture is written, before any other page is asked for:
  // from here on the conversion makes the book, and the book it replaces may go.
  std::function<void()> FirstPageWritten;
  // The main window: the progress window is centred on it, and its commands are blocked
  // while the conversion runs.
  QWidget* MainWindow = nullptr;
  // The caller goes on with the pages written (it makes them into the book) and shows that
  // too: a conversion that wrote pages and was not cancelled leaves the progress window up
  // for the caller, who frees it. Otherwise a whole conversion frees it.
  bool ProgressStaysUp = false;
  // Whether the program ends: the conversion then stops at once, also where a close of the
  // progress window would still let the page asked for come (a renderer that hangs on it
  // would hold the end until the page's time is up).
  std::function<bool()> Stopped;
  TConnectorTimeouts Timeouts;
};

struct TConvertResult {
  TImportFailure Failure = TImportFailure::None;
  int Page = 0;            // the page the renderer failed on
  int SystemError = 0;     // PageNotWritten: the system's reason (errno) the picture could not be written
  QString Picture;         // PageNotWritten: the picture that could not be written
  int Written = 0;         // pages written, from page 1 on
  int FilePages = 0;       // after a whole conversion: the pages the reader counted, which
                           // may be more than the renderer could draw (and write); the
                           // renderer's count where the reader could not count them
  bool Cancelled = false;  // the user closed the progress window
};

// Has the page renderer write every page of the file as "<page>.jpg" into NormalPicDir,
// showing progress; the user can cancel by closing the progress window. A failure or a
// cancel ends the conversion with the pictures written so far; the result says which. The
// pages are the renderer's: when it draws fewer than the reader counted, the result tells. A
// file the reader cannot count for a reason the renderer may not share is imported when the
// renderer counts its pages, and refused for the reader's reason otherwise.
TConvertResult ConvertPdf(const QString& PdfPath, const TConvertPdfContext& Context);
