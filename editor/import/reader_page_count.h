#pragma once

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
