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
    // The messages stand in the table in the order of the reasons, from 60 on.
    constexpr int kFirstMessage = 60;
    if (Failure == TImportFailure::None)
        return -1;
    return kFirstMessage - 1 + static_cast<int>(Failure);
}

QString ImportShortfallText(const QString& PdfPath, int Written, int FilePages)
{
    constexpr std::size_t kShortfallMessage = 95;
    return QString::fromStdString(common::FormatText(
        common::UiStrings[kShortfallMessage], {QDir::toNativeSeparators(PdfPath).toStdString(),
                                                static_cast<std::int64_t>(Written), static_cast<std::int64_t>(FilePages)}));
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
