/*
 * Builds the benchmark book and times the floor that a publishing pass cannot beat. MakeBenchBook
 * records one annotated step per page in page order, then draws and saves all page pictures in
 * parallel. The two floor functions re-encode the given pictures into a folder, either across all
 * cores or one after another, and return the seconds taken.
 */
#include "bench/bench_book.h"

#include "editor/book/step_items.h"
#include "editor/book/vect_item.h"
#include "platform/imaging/picture_file.h"
#include "platform/vector/vect_object.h"
#include "tests/editor/book/book_items.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QRandomGenerator>
#include <QtConcurrent/QtConcurrentMap>

#include <cstdio>
#include <exception>

namespace {

constexpr QSize kPage(1034, 1462);
constexpr int kQuality = 100;

// The generator is seeded with the page number, so the random figures and box colour are fixed per
// page and every run encodes identical pictures.
QImage PagePicture(int number) {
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
                         .arg(number)
                         .arg(line + 1)
                         .arg(random.generate() % 100000));
  painter.fillRect(QRect(600, 420, 340, 240), QColor(random.bounded(256), random.bounded(256), 160));
  return page;
}

// Line and brush both take `colour` and brush style 1; callers change the brush afterwards where
// they need something else.
std::shared_ptr<lc::TvectItem> Item(int kind, int left, int top, int right, int bottom, int colour) {
  auto item = lc::MakeItem(kind, left, top, right, bottom);
  item->FLineColor = colour;
  item->FBrushColor = colour;
  item->FBrushStyle = 1;
  return item;
}

// Five items go in a fixed order and end with a picture item over the first text line, whose
// baseline is at y 200. The label counts 1 to 9 and repeats: page 10 gives 10 % 9 + 1 = 2.
void Annotate(lc::TStepItems& step, int number) {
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

// Through the program's own reading and writing of pictures, the quickest road it has to
// the JPEG library and back: a floor through a slower road would flatter the pass.
void ReEncode(const QString& page, const QString& folder) {
  try {
    QImage picture;
    lc::LoadPictureInto(page, picture);
    lc::SavePicture(picture, QDir(folder).filePath(QFileInfo(page).fileName()), kQuality, lc::PictureFile::Scratch);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "floor: %s\n", error.what());
  }
}

}  // namespace

void MakeWorkingFolders(const QString& work) {
  for (const char* sub :
       {"files/attachment", "files/modepic", "files/userconfig", "files/logo", "files/backgroundmusic"})
    QDir().mkpath(work + QLatin1String(sub));
}

BenchBook MakeBenchBook(int count, const QString& pageFolder) {
  QDir().mkpath(pageFolder);
  BenchBook book;
  std::vector<int> numbers;
  // Steps, PageList and Pictures are filled in one order, so entry i - 1 of each belongs to page
  // i.
  for (int i = 1; i <= count; ++i) {
    const QString path = QDir(pageFolder).filePath(QStringLiteral("%1.jpg").arg(i));
    auto step = std::make_shared<lc::TStepItems>();
    step->FPath = path;
    Annotate(*step, i);
    book.Steps.AddStep(step);
    book.PageList.push_back({path, QFileInfo(path).fileName()});
    book.Pictures << path;
    numbers.push_back(i);
  }
  // Each call draws and saves only its own page, to the path fixed in the loop above, so no two
  // calls write the same thing. The map returns once every page is saved.
  QtConcurrent::blockingMap(
      numbers, [&book](int number) { lc::SavePicture(PagePicture(number), book.Pictures[number - 1], kQuality); });
  return book;
}

double MultiCorePassFloor(const QStringList& pages, const QString& folder) {
  QDir().mkpath(folder);
  QElapsedTimer timer;
  timer.start();
  QtConcurrent::blockingMap(pages, [&folder](const QString& page) { ReEncode(page, folder); });
  // For example, 2,500,000,000 ns elapsed gives 2.5 seconds.
  return timer.nsecsElapsed() / 1e9;
}

double OneCorePassFloor(const QStringList& pages, const QString& folder) {
  QDir().mkpath(folder);
  QElapsedTimer timer;
  timer.start();
  for (const QString& page : pages) ReEncode(page, folder);
  return timer.nsecsElapsed() / 1e9;
}
