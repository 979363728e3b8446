// Runs a PDF import as the editor runs it, without the editor's window: page count, the
// conversion through the connector and the page renderer, with the progress window. Prints
// the number of pages.
//
// import_run PDF OUTPUT_FOLDER RENDERER

#include "editor/import/convert_pdf.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <poppler-qt6.h>

#include <cstdio>

namespace {

// Stands in for the editor's own PDF reader until it is part of the build.
int CountPages(const QString& path)
{
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    return document ? document->numPages() : 1;
}

}  // namespace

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
    context.PageCount = CountPages;
    QDir().mkpath(context.NormalPicDir);

    const QString pdf = QFileInfo(arguments[1]).absoluteFilePath();
    ConvertPdf(pdf, context);
    std::printf("%d\n", CountPages(pdf));
    return 0;
}
