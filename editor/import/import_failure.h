#pragma once

#include <QString>

#include <cstdint>

// Why a PDF import could not go on. Every reason has its own message, which names the file;
// the messages follow the order of this list in the UI string table.
enum class TImportFailure {
    None,
    NoFile,                 // missing, not a regular file, or unreadable
    NotPdf,
    Damaged,                // a PDF that cannot be read
    UnsupportedEncryption,
    PasswordNeeded,
    TooLarge,               // beyond the reader's limits
    NoPages,
    RendererNotStarted,     // missing, not starting, or never reporting itself ready
    RendererCannotOpen,     // the renderer refused the document
    PageFailed,             // the renderer could not draw a page, or ended while drawing it
    PageTimedOut,           // the renderer gave no answer for a page in time
};

// The reason for a reader's load error (pdfreader::TPDFLoadError); a code the editor does not
// know counts as damage.
TImportFailure FailureOfLoadError(std::int32_t LoadError);

// The index of the failure's message in the UI string table.
int FailureMessageIndex(TImportFailure Failure);

// The message for the user: the UI string with the file's path and, for a page failure, the
// page number.
QString ImportFailureText(TImportFailure Failure, const QString& PdfPath, int Page);

// The message after a whole import that has fewer pages than the file counts (the renderer
// could not draw the others): "24 of 25 pages could be read".
QString ImportShortfallText(const QString& PdfPath, int Written, int FilePages);
