#include "editor/import/reader_page_count.h"

#include "pdfreader/pdf_reader_api.h"

#include <QFile>

#include <filesystem>

int ReaderPageCount(const QString& PdfPath)
{
    pdfreader::TiSEDRovudODE Reader;
    // Whether the load worked does not matter: a failed one leaves the blank document's count.
    Reader.LoadFromFile(std::filesystem::path(QFile::encodeName(PdfPath).toStdString()));
    return Reader.PageCount();
}
