// Times the rendering pass as the editor runs it (every page flattened with its objects,
// thumbnails, attachments, logo, viewer configuration, folder copies), without a window,
// against the least any pass must do: one JPEG decode and one encode of every page at the
// same quality with the same library, one page after the other.
//
// render_pass [PAGES]        prints: pages <n> ours <s>s floor <s>s ratio <ours/floor>

#include "editor/book/step_items.h"
#include "editor/book/step_list.h"
#include "editor/book/vect_item.h"
#include "editor/import/progress_window.h"
#include "editor/publish/render_pass.h"
#include "editor/settings/cd_settings.h"
#include "platform/imaging/picture_file.h"
#include "platform/vector/vect_object.h"
#include "platform/vector/vect_view.h"
#include "tests/editor/book/book_items.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <filesystem>

namespace {

// An A4 page as the page renderer writes it at 125 dots per inch.
constexpr QSize kPage(1034, 1462);
constexpr int kQuality = 100;

QImage PagePicture(int number)
{
    QImage page(kPage, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(15);
    painter.setFont(font);
    QRandomGenerator random{quint32(number)};
    painter.fillRect(QRect(80, 80, 874, 60), QColor(40, 70, 120));
    for (int line = 0; line < 60; ++line)
        painter.drawText(QPoint(90, 200 + line * 19),
                         QStringLiteral("Page %1, line %2: the quick brown fox jumps over the lazy dog %3")
                             .arg(number).arg(line + 1).arg(random.generate() % 100000));
    painter.fillRect(QRect(600, 420, 340, 240), QColor(random.bounded(256), random.bounded(256), 160));
    return page;
}

std::shared_ptr<lc::TvectItem> Item(int kind, int left, int top, int right, int bottom, int colour)
{
    auto item = lc::MakeItem(kind, left, top, right, bottom);
    item->FLineColor = colour;
    item->FBrushColor = colour;
    item->FBrushStyle = 1;
    return item;
}

// A few objects of the kinds people draw most: a box, an arrow, a numbered label, a note
// and a small blur over a name.
void Annotate(lc::TStepItems& step, int number)
{
    step.AddVect(Item(lc::VectKind::Box, 100, 300, 500, 420, 0x0000FF));
    auto arrow = Item(lc::VectKind::Line, 700, 300, 520, 360, 0xFF0000);
    arrow->FEndShape = lc::VectEndShape::Arrow;
    step.AddVect(arrow);
    auto label = Item(lc::VectKind::Label, 60, 290, 100, 330, 0);
    label->FText = QString::number(number % 9 + 1);
    label->FFontHeight = QStringLiteral("24");
    label->FBrushStyle = 0;
    label->FBrushColor = 0x00FFFF;
    step.AddVect(label);
    auto note = Item(lc::VectKind::TextBox, 620, 700, 980, 820, 0);
    note->FText = QStringLiteral("Remark: check these figures before the meeting");
    note->FFontHeight = QStringLiteral("18");
    note->FBrushStyle = 0;
    note->FBrushColor = 0xE0FFFF;
    step.AddVect(note);
    step.AddVect(Item(lc::VectKind::Picture, 90, 195, 330, 225, 0));
}

// Stands in for the main window's folder copy: the folder with its files, as a whole;
// empty when it worked, else why not.
QString CopyTree(const QString& source, const QString& targetFolder)
{
    namespace fs = std::filesystem;
    const fs::path from = source.toStdString();
    std::error_code error;
    fs::copy(from, fs::path(targetFolder.toStdString()) / from.filename(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
    return QString::fromStdString(error ? error.message() : std::string());
}

double Floor(const QStringList& pages, const QString& folder)
{
    QElapsedTimer timer;
    timer.start();
    for (const QString& page : pages) {
        const QImage picture = QImageReader(page).read();
        QImageWriter writer(QDir(folder).filePath(QFileInfo(page).fileName()), "jpeg");
        writer.setQuality(kQuality);
        if (picture.isNull() || !writer.write(picture))
            std::fprintf(stderr, "floor: cannot decode or encode %s\n", qPrintable(page));
    }
    return timer.nsecsElapsed() / 1e9;
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 100;
    QTemporaryDir dir;
    const QString work = dir.filePath(QStringLiteral("work/"));
    const QString app_ = dir.filePath(QStringLiteral("app/"));
    for (const char* sub : {"files/normalpic", "files/attachment", "files/modepic", "files/userconfig", "files/logo",
                            "files/backgroundmusic"})
        QDir().mkpath(work + QLatin1String(sub));
    QDir().mkpath(app_ + QStringLiteral("Default"));
    QDir().mkpath(dir.filePath(QStringLiteral("floor")));
    QImage logo(299, 49, QImage::Format_RGB32);
    logo.fill(Qt::darkGreen);
    lc::SavePicture(logo, app_ + QStringLiteral("Default/logo.jpg"));
    lc::SavePicture(logo.scaled(120, 150), app_ + QStringLiteral("Default/author.jpg"));

    lc::TStepList book;
    std::vector<UserConfigPageListEntry> pageList;
    QStringList pictures;
    for (int i = 1; i <= count; ++i) {
        const QString path = work + QStringLiteral("files/normalpic/%1.jpg").arg(i);
        lc::SavePicture(PagePicture(i), path, kQuality);
        auto step = std::make_shared<lc::TStepItems>();
        step->FPath = path;
        Annotate(*step, i);
        book.AddStep(step);
        pageList.push_back({path, QFileInfo(path).fileName()});
        pictures << path;
    }

    const double floor = Floor(pictures, dir.filePath(QStringLiteral("floor")));

    editor::TcdSettings settings;
    settings.AutoLoad = false;
    std::shared_ptr<lc::TStepItems> current = std::make_shared<lc::TStepItems>();
    QStringList thumbList;
    QWidget window;
    lc::VectView view(&window);
    TRenderPassTarget target{book, current, view, thumbList,
                             work + QStringLiteral("files/modepic"), work + QStringLiteral("files/attachment"),
                             work + QStringLiteral("files/backgroundmusic"), work + QStringLiteral("files/logo"),
                             work + QStringLiteral("files/userconfig"), app_, settings, pageList, {}, &window,
                             [&book](const QString& name) -> std::shared_ptr<lc::TStepItems> {
                                 for (const auto& step : book.FSteps)
                                     if (step->FPath == name)
                                         return step;
                                 return nullptr;
                             },
                             CopyTree};
    QElapsedTimer timer;
    timer.start();
    RenderPagesForViewer(work + QStringLiteral("Publish"), target, TRenderPassKind::Publish);
    const double ours = timer.nsecsElapsed() / 1e9;
    FreeProgressWindow();

    std::printf("pages %d ours %.2fs floor %.2fs ratio %.2f\n", count, ours, floor, ours / floor);
    return 0;
}
