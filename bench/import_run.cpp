// Runs a PDF import as the editor runs it, without the editor's window: page count, the
// conversion through the connector and the page renderer, with the progress window. Prints
// the number of pages.
//
// import_run PDF OUTPUT_FOLDER RENDERER

#include "editor/import/convert_pdf.h"
#include "editor/import/reader_page_count.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 4) {
        std::fprintf(stderr, "usage: import_run PDF OUTPUT_FOLDER RENDERER\n");
        return 2;
    }
    TConvertPdfContext context;
    context.NormalPicDir = QFileInfo(arguments[2]).absoluteFilePath();
    context.RendererPath = QFileInfo(arguments[3]).absoluteFilePath();
    context.PageCount = ReadPdfPageCount;
    QDir().mkpath(context.NormalPicDir);

    const QString pdf = QFileInfo(arguments[1]).absoluteFilePath();
    ConvertPdf(pdf, context);
    std::printf("%d\n", ReaderPageCount(pdf));
    return 0;
}
