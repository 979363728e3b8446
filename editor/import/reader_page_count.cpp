#include "editor/import/reader_page_count.h"

#include "pdfreader/pdf_reader_api.h"

#include <QFile>

#include <filesystem>

TReaderPageCount ReadPdfPageCount(const QString& PdfPath, const std::atomic<bool>* Stop) {
  pdfreader::TiSEDRovudODE Reader;
  if (Stop) Reader.SetStopTest([Stop] { return Stop->load(std::memory_order_relaxed); });
  TReaderPageCount Result;
  if (!Reader.LoadFromFile(std::filesystem::path(QFile::encodeName(PdfPath).toStdString())))
    Result.LoadError = Reader.LastErrorCode();
  Result.Pages = Reader.PageCount();
  return Result;
}

int ReaderPageCount(const QString& PdfPath) {
  // Whether the load worked does not matter: a failed one leaves the blank document's count.
  return ReadPdfPageCount(PdfPath).Pages;
}

TImportFailure FailureOfCount(const TReaderPageCount& Count) {
  if (Count.LoadError != pdfreader::pdfLoadOk) return FailureOfLoadError(Count.LoadError);
  return Count.Pages > 0 ? TImportFailure::None : TImportFailure::NoPages;
}

bool RendererMayCount(const TReaderPageCount& Count) {
  switch (FailureOfCount(Count)) {
    case TImportFailure::NoPages:
    case TImportFailure::Damaged:
    case TImportFailure::UnsupportedEncryption:
    // Our reader takes a few valid key lengths for another revision and asks for a password
    // where the empty one opens the file; the renderer asks none where it is not needed.
    case TImportFailure::PasswordNeeded:
      return true;
    default:
      return false;
  }
}
