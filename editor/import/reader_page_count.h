#pragma once

#include <QString>

// The page count of a PDF file by our own reader. A file the reader cannot read counts as
// the reader's blank document: one page.
int ReaderPageCount(const QString& PdfPath);
