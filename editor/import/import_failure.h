#pragma once

#include <QString>

#include <cstdint>

// Why a PDF import could not go on. Every reason has its own message, which names the file;
// the messages follow the order of this list in the UI string table.
enum class TImportFailure {
  None,
  NoFile,  // missing, not a regular file, or unreadable
  NotPdf,
  Damaged,  // a PDF that cannot be read
  UnsupportedEncryption,
  PasswordNeeded,
  TooLarge,  // beyond the reader's limits
  NoPages,
  RendererNotStarted,  // missing, not starting, or never reporting itself ready
  RendererCannotOpen,  // the renderer refused the document
  PageFailed,          // the renderer could not draw a page, or ended while drawing it
  PageTimedOut,        // the renderer gave no answer for a page in time
  PageNotWritten,      // a page's picture could not be written (a full disk, a folder
                       // that cannot be written): told with the picture and the reason
};

// The reason for a reader's load error (pdfreader::TPDFLoadError); a code the editor does not
// know counts as damage.
TImportFailure FailureOfLoadError(std::int32_t LoadError);

// The index of the failure's message in the UI string table.
int FailureMessageIndex(TImportFailure Failure);

// The message for the user: the UI string with the file's path and, for a page failure, the
// page number. For PageNotWritten, ImportNotWrittenText says more.
QString ImportFailureText(TImportFailure Failure, const QString& PdfPath, int Page);

// The message when the picture of page `Page` could not be written, with the picture's path
// and the system's reason. With pages before it in the book, it says that the import is
// incomplete and which pages the book holds; without, that the file cannot be imported.
QString ImportNotWrittenText(const QString& PdfPath, int Page, const QString& Picture, int SystemError, int PagesKept);

// The message after a whole import that has fewer pages than the file counts (the renderer
// could not draw the others): "24 of 25 pages could be read".
QString ImportShortfallText(const QString& PdfPath, int Written, int FilePages);
