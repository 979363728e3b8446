#pragma once

#include "editor/import/import_failure.h"

#include <QString>

#include <atomic>
#include <cstdint>

// The page count of a PDF file by our own reader. A file the reader cannot read counts as
// the reader's blank document: one page.
int ReaderPageCount(const QString& PdfPath);

// The page count with the reason a load failed (pdfreader::TPDFLoadError; 0 when it worked),
// for callers that tell the user why a file cannot be imported. Once `Stop` (when given) is
// set, the reader gives up soon, failing with pdfreader::pdfLoadStopped.
struct TReaderPageCount {
  int Pages = 0;
  std::int32_t LoadError = 0;
};
TReaderPageCount ReadPdfPageCount(const QString& PdfPath, const std::atomic<bool>* Stop = nullptr);

// What the reader's answer says against an import: the reason it could not read the file, or
// NoPages for a file it read without finding a page; None when it counted pages.
TImportFailure FailureOfCount(const TReaderPageCount& Count);

// Whether a file the reader cannot count is worth asking the page renderer about before it is
// refused: the reader found no page, or failed for a reason the renderer may not share (damage,
// a filter or security handler that the reader does not decode, or a password it asks where the
// empty one would do). A file that is missing, no PDF or beyond the reader's limits is refused
// on the reader's word.
bool RendererMayCount(const TReaderPageCount& Count);
