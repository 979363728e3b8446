#include "editor/import/import_failure.h"

#include "common/safe_format.h"
#include "common/ui_strings.h"
#include "pdfreader/pdf_reader_api.h"

#include <QDir>

TImportFailure FailureOfLoadError(std::int32_t LoadError)
{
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

int FailureMessageIndex(TImportFailure Failure)
{
    switch (Failure) {
    case TImportFailure::None:
        break;
    case TImportFailure::NoFile:
        return 60;
    case TImportFailure::NotPdf:
        return 61;
    case TImportFailure::Damaged:
        return 62;
    case TImportFailure::UnsupportedEncryption:
        return 63;
    case TImportFailure::PasswordNeeded:
        return 64;
    case TImportFailure::TooLarge:
        return 65;
    case TImportFailure::NoPages:
        return 66;
    case TImportFailure::RendererNotStarted:
        return 67;
    case TImportFailure::RendererCannotOpen:
        return 68;
    case TImportFailure::PageFailed:
        return 69;
    case TImportFailure::PageTimedOut:
        return 70;
    }
    return -1;
}

QString ImportFailureText(TImportFailure Failure, const QString& PdfPath, int Page)
{
    const int Index = FailureMessageIndex(Failure);
    if (Index < 0)
        return {};
    // The file is argument 0 and the page argument 1, so a translation may name them in either
    // order ("%1:d", "%0:s").
    return QString::fromStdString(common::FormatText(
        common::UiStrings[static_cast<std::size_t>(Index)],
        {QDir::toNativeSeparators(PdfPath).toStdString(), static_cast<std::int64_t>(Page)}));
}
