#pragma once

#include "editor/import/pdf_to_image_connector.h"

#include <QString>

#include <functional>

class QWidget;

// What a PDF conversion needs from the editor.
struct TConvertPdfContext {
    QString NormalPicDir;    // the working folder's page pictures, no trailing "/"
    QString RendererPath;    // the page renderer in the program folder
    // Pages of the file by the PDF reader; a file it cannot read counts as one page.
    std::function<int(const QString& PdfPath)> PageCount;
    // The main window: the progress window is centred on it, and its commands are blocked
    // while the conversion runs.
    QWidget* MainWindow = nullptr;
    TConnectorTimeouts Timeouts;
};

// Has the page renderer write every page of the file as "<page>.jpg" into NormalPicDir,
// showing progress; the user can cancel by closing the progress window. Ends quietly when
// anything goes wrong: the pictures written so far stay.
void ConvertPdf(const QString& PdfPath, const TConvertPdfContext& Context);
