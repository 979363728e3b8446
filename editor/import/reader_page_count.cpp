#include "editor/import/reader_page_count.h"

#include "pdfreader/pdf_reader_api.h"

#include <QFile>

#include <filesystem>

TReaderPageCount ReadPdfPageCount(const QString& PdfPath, const std::atomic<bool>* Stop)
{
    pdfreader::TiSEDRovudODE Reader;
    if (Stop)
        Reader.SetStopTest([Stop] { return Stop->load(std::memory_order_relaxed); });
    TReaderPageCount Result;
    if (!Reader.LoadFromFile(std::filesystem::path(QFile::encodeName(PdfPath).toStdString())))
        Result.LoadError = Reader.LastErrorCode();
    Result.Pages = Reader.PageCount();
    return Result;
}

int ReaderPageCount(const QString& PdfPath)
{
    // Whether the load worked does not matter: a failed one leaves the blank document's count.
    return ReadPdfPageCount(PdfPath).Pages;
}
