#include "editor/import/import_failure.h"

#include "common/safe_format.h"
#include "common/ui_strings.h"
#include "pdfreader/pdf_reader_api.h"

#include <QDir>

#include <cstring>

TImportFailure FailureOfLoadError(std::int32_t LoadError) {
  switch (LoadError) {
    case pdfreader::pdfLoadOk:
      return TImportFailure::None;
    case pdfreader::pdfLoadNoFile:
      return TImportFailure::NoFile;
    case pdfreader::pdfLoadNotPdf:
      return TImportFailure::NotPdf;
    case pdfreader::pdfLoadUnsupportedEncryption:
      return TImportFailure::UnsupportedEncryption;
    case pdfreader::pdfLoadPasswordNeeded:
      return TImportFailure::PasswordNeeded;
    case pdfreader::pdfLoadTooLarge:
      return TImportFailure::TooLarge;
    default:
      return TImportFailure::Damaged;
  }
}

namespace {

// A picture that cannot be written: the file cannot be imported (the book is as it was), or
// the import is incomplete (the book holds the pages before it).
constexpr std::size_t kNotWrittenMessage = 96;
constexpr std::size_t kIncompleteMessage = 97;

}  // namespace

int FailureMessageIndex(TImportFailure Failure) {
  // The messages stand in the table in the order of the reasons, from 60 on; the one added
  // later stands after the others.
  constexpr int kFirstMessage = 60;
  if (Failure == TImportFailure::None) return -1;
  if (Failure == TImportFailure::PageNotWritten) return int(kNotWrittenMessage);
  return kFirstMessage - 1 + static_cast<int>(Failure);
}

QString ImportShortfallText(const QString& PdfPath, int Written, int FilePages) {
  constexpr std::size_t kShortfallMessage = 95;
  return QString::fromStdString(
      common::FormatText(common::UiStrings[kShortfallMessage],
                         {QDir::toNativeSeparators(PdfPath).toStdString(), static_cast<std::int64_t>(Written),
                          static_cast<std::int64_t>(FilePages)}));
}

QString ImportFailureText(TImportFailure Failure, const QString& PdfPath, int Page) {
  const int Index = FailureMessageIndex(Failure);
  if (Index < 0) return {};
  // The file is argument 0 and the page argument 1, so a translation may name them in either
  // order ("%1:d", "%0:s").
  return QString::fromStdString(
      common::FormatText(common::UiStrings[static_cast<std::size_t>(Index)],
                         {QDir::toNativeSeparators(PdfPath).toStdString(), static_cast<std::int64_t>(Page)}));
}

QString ImportNotWrittenText(const QString& PdfPath, int Page, const QString& Picture, int SystemError, int PagesKept) {
  // The file is argument 0, the page 1, the picture 2, the reason 3 and the last page kept 4.
  return QString::fromStdString(
      common::FormatText(common::UiStrings[PagesKept > 0 ? kIncompleteMessage : kNotWrittenMessage],
                         {QDir::toNativeSeparators(PdfPath).toStdString(), static_cast<std::int64_t>(Page),
                          QDir::toNativeSeparators(Picture).toStdString(), std::string(std::strerror(SystemError)),
                          static_cast<std::int64_t>(PagesKept)}));
}
