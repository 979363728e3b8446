#include "editor/publish/render_pass.h"

#include "editor/publish/render_page_image.h"

#include "editor/jobs/program_end.h"
#include "editor/jobs/progress_window.h"
#include "editor/publish/thumbnail.h"
#include "platform/imaging/hermite_resample.h"
#include "platform/imaging/picture_file.h"
#include "platform/vector/vect_document.h"
#include "platform/vector/vect_object.h"
#include "platform/vector/vect_painter.h"
#include "render_pass_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QXmlStreamReader>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {

using lc::VectKind::Box;
using lc::VectKind::Ellipse;
using lc::VectKind::Label;
using lc::VectKind::Line;
using lc::VectKind::Picture;
using lc::VectKind::TextBox;

// Colours as the book stores them: 0x00BBGGRR.
constexpr int kRed = 0x0000FF;
constexpr int kGreen = 0x00FF00;
constexpr int kBlue = 0xFF0000;
constexpr int kYellow = 0x00FFFF;
constexpr int kCyan = 0xFFFF00;

// Texts of every <parent><name> element of the viewer configuration, in file order.
QStringList ConfigValues(const QString& path, const QString& parent, const QString& name) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {QStringLiteral("<no file>")};
  QXmlStreamReader xml(&file);
  QStringList values;
  QStringList open;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      if (xml.name() == name && !open.isEmpty() && open.last() == parent) {
        values << xml.readElementText();
        continue;
      }
      open << xml.name().toString();
    } else if (xml.isEndElement()) {
      open.removeLast();
    }
  }
  return values;
}

bool Near(QColor actual, QColor expected, int tolerance = 24) {
  return std::abs(actual.red() - expected.red()) <= tolerance &&
         std::abs(actual.green() - expected.green()) <= tolerance &&
         std::abs(actual.blue() - expected.blue()) <= tolerance;
}

class RenderPassTest : public RenderPassFixture {
 protected:
  QString Preview(const QString& relative = QString()) const { return Work(QStringLiteral("Preview/")) + relative; }
  QString Config() const { return Preview(QStringLiteral("files/userconfig/UserConfig.xml")); }
};

TEST_F(RenderPassTest, EveryKindOfObjectIsBurntIntoThePagePicture) {
  auto page = AddPage(QStringLiteral("1.jpg"), QSize(400, 300), [](QImage& image) {
    // Fine stripes under the blur object: blurred, they turn grey.
    for (int x = 200; x < 280; ++x)
      for (int y = 20; y < 80; ++y)
        if (x % 2 == 0) image.setPixelColor(x, y, Qt::black);
  });
  auto line = Item(Line, 20, 20, 180, 20);
  line->FLineColor = kRed;
  line->FLineWidth = QStringLiteral("6");
  auto arrow = Item(Line, 20, 60, 180, 60);
  arrow->FEndShape = lc::VectEndShape::Arrow;
  arrow->FLineColor = kBlue;
  arrow->FLineWidth = QStringLiteral("4");
  auto box = Item(Box, 20, 100, 80, 160);
  box->FBrushColor = kGreen;
  auto oval = Item(Ellipse, 100, 100, 160, 160);
  oval->FBrushColor = kBlue;
  auto blur = Item(Picture, 200, 20, 279, 79);
  auto label = Item(Label, 200, 100, 240, 140);
  label->FText = QStringLiteral("7");
  label->FFontHeight = QStringLiteral("20");
  label->FBrushColor = kYellow;
  label->FLineWidth = QStringLiteral("0");  // no frame: whatever is dark in the box is the number
  auto note = Item(TextBox, 260, 100, 380, 160);
  note->FText = QStringLiteral("Remark");
  note->FFontHeight = QStringLiteral("14");
  note->FBrushColor = kCyan;
  auto highlight = Item(Box, 20, 200, 120, 260);
  highlight->FLineWidth = QStringLiteral("-1");
  highlight->FBrushColor = kYellow;
  highlight->FTransparency = 128;
  for (const auto& item : {line, arrow, box, oval, blur, label, note, highlight}) page->AddVect(item);

  TRenderPassTarget target = Target();
  RenderPagesForViewer(Preview().chopped(1), target, TRenderPassKind::Preview);

  const QImage out = lc::LoadPicture(Preview(QStringLiteral("files/normalpic/1.jpg")));
  ASSERT_EQ(out.size(), QSize(400, 300));
  struct Probe {
    const char* what;
    QPoint at;
    QColor colour;
  };
  for (const Probe& p :
       {Probe{"line", {100, 20}, Qt::red}, Probe{"arrow", {60, 60}, Qt::blue}, Probe{"box", {50, 130}, Qt::green},
        Probe{"oval", {130, 130}, Qt::blue}, Probe{"oval's corner stays blank", {101, 101}, Qt::white},
        Probe{"label's fill", {203, 103}, Qt::yellow}, Probe{"note's fill", {372, 154}, Qt::cyan},
        Probe{"half-transparent highlight", {70, 230}, QColor(255, 255, 127)},
        Probe{"untouched page", {390, 290}, Qt::white}})
    EXPECT_TRUE(Near(out.pixelColor(p.at), p.colour)) << p.what << ": " << out.pixelColor(p.at).name().toStdString();
  // One pixel wide: the picture format keeps its brightness but not all of its colour.
  EXPECT_LT(qGray(out.pixel(260, 130)), 120) << "note's border";
  const int blurred = qGray(out.pixel(240, 50));
  EXPECT_GT(blurred, 60) << "blur";
  EXPECT_LT(blurred, 200) << "blur";
  // The label's number is drawn in its text colour (black) somewhere in its box.
  int dark = 0;
  for (int x = 200; x <= 240; ++x)
    for (int y = 100; y <= 140; ++y) dark += qGray(out.pixel(x, y)) < 80;
  EXPECT_GT(dark, 5) << "label text";

  // Byte for byte what flattening a copy of the page gives; the thumbnail shows the page
  // without its objects.
  const QString source = Work(QStringLiteral("files/normalpic/1.jpg"));
  lc::VectDocument document;
  document.templateObject() = FView->document().templateObject();
  document.setPicture(lc::LoadPicture(source));
  page->ApplyToVect(document);
  const QString expectedPage = FDir.filePath(QStringLiteral("expected-page.jpg"));
  const QString expectedThumb = FDir.filePath(QStringLiteral("expected-thumb.jpg"));
  lc::SavePicture(lc::FlattenVectDocument(document), expectedPage, 100);
  lc::SavePicture(lc::ResampleHermite(lc::LoadPicture(source), QSize(180, 135)), expectedThumb);
  const auto bytes = [](const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  };
  EXPECT_EQ(bytes(Preview(QStringLiteral("files/normalpic/1.jpg"))), bytes(expectedPage));
  EXPECT_EQ(bytes(Work(QStringLiteral("files/modepic/1.jpg"))), bytes(expectedThumb));
}

// The pages are drawn away from the editor view: it keeps the page the user has selected
// (here the first, without objects), not the last one drawn.
TEST_F(RenderPassTest, LaysOutTheBookForTheViewerAndLeavesTheEditorOnItsPage) {
  AddPage(QStringLiteral("1.jpg"), QSize(800, 600));
  auto last = AddPage(QStringLiteral("2.jpg"), QSize(600, 800));
  last->AddVect(Item(Box, 10, 10, 50, 50));
  last->AddVect(Item(Ellipse, 60, 10, 90, 50));
  FView->loadPicture(FPageList[0].fileName);
  FStatus->setText(QStringLiteral("busy"));

  TRenderPassTarget target = Target();
  RenderPagesForViewer(Preview().chopped(1), target, TRenderPassKind::Preview);

  for (const char* file :
       {"files/normalpic/1.jpg", "files/normalpic/2.jpg", "files/modepic/1.jpg", "files/modepic/2.jpg",
        "files/logo/logo.jpg", "files/logo/author.jpg", "files/userconfig/UserConfig.xml", "Presenter.js"})
    EXPECT_TRUE(QFile::exists(Preview(QLatin1String(file)))) << file;
  EXPECT_EQ(FileSize(Work(QStringLiteral("files/modepic/1.jpg"))), QSize(180, 135));
  EXPECT_EQ(FileSize(Work(QStringLiteral("files/modepic/2.jpg"))), QSize(105, 140));
  EXPECT_EQ(ConfigValues(Config(), QStringLiteral("Thumb"), QStringLiteral("Width")),
            QStringList({QStringLiteral("180"), QStringLiteral("105")}));
  EXPECT_TRUE(FThumbList.isEmpty());  // the configuration took this pass's lines

  EXPECT_EQ(FView->document().picture().size(), QSize(800, 600));
  EXPECT_EQ(FView->document().objectCount(), 0);

  ASSERT_NE(frmProgress(), nullptr);  // the caller takes it down
  // The caption names the page finished last, whichever that was.
  EXPECT_TRUE(QStringList({QStringLiteral("Rendering page 1 of 2"), QStringLiteral("Rendering page 2 of 2")})
                  .contains(frmProgress()->lblCaption->text()))
      << frmProgress()->lblCaption->text().toStdString();
  EXPECT_EQ(frmProgress()->pbImport->value(), 2);
  EXPECT_EQ(frmProgress()->pbImport->maximum(), 2);
  FreeProgressWindow();
}

TEST_F(RenderPassTest, ThumbnailsKeepThePageOrderHoweverThePagesFinish) {
  QStringList expected;
  for (int i = 0; i < 16; ++i) {
    // Large and small pages alternate, so later pages often finish first.
    const int width = i % 2 ? 2400 : 100 + i;
    AddPage(QString::number(i + 1) + QStringLiteral(".jpg"), QSize(width, 90));
    expected << QString::number(ThumbnailSize(QSize(width, 90)).height());
  }
  TRenderPassTarget target = Target();
  RenderPagesForViewer(Preview().chopped(1), target, TRenderPassKind::Publish);
  EXPECT_EQ(ConfigValues(Config(), QStringLiteral("Thumb"), QStringLiteral("Height")), expected);
  EXPECT_FALSE(QFile::exists(Preview(QStringLiteral("Presenter.js"))));  // Publish places the viewer itself
  FreeProgressWindow();
}

TEST_F(RenderPassTest, TheBarCountsThePagesOnDiskAsTheyFinish) {
  if (QThreadPool::globalInstance()->maxThreadCount() < 2)
    GTEST_SKIP() << "pages are rendered one after the other on one core";
  // The first page takes far longer than all the others together.
  AddPage(QStringLiteral("1.jpg"), QSize(2500, 3500), [](QImage& page) {
    QPainter painter(&page);
    for (int y = 0; y < page.height(); y += 7) painter.fillRect(0, y, page.width(), 3, QColor(y % 256, 40, 200));
  });
  for (int i = 2; i <= 9; ++i) AddPage(QString::number(i) + QStringLiteral(".jpg"), QSize(60, 80));
  const QDir pages(Preview(QStringLiteral("files/normalpic")));
  struct Seen {
    int Value;
    int OnDisk;
    bool FirstDone;
  };
  std::vector<Seen> seen;
  QProgressBar* bar = ObtainProgressWindow(&FMainWindow)->pbImport;
  QObject::connect(bar, &QProgressBar::valueChanged, [&](int value) {
    seen.push_back({value, int(pages.entryList({QStringLiteral("*.jpg")}, QDir::Files).size()),
                    pages.exists(QStringLiteral("1.jpg"))});
  });
  TRenderPassTarget target = Target();
  RenderPagesForViewer(Preview().chopped(1), target, TRenderPassKind::Preview);

  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back().Value, 9);
  for (const Seen& s : seen) EXPECT_LE(s.Value, s.OnDisk);
  // Pages finished while the first was still being rendered already count.
  EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](const Seen& s) { return s.Value > 0 && !s.FirstDone; }));
  FreeProgressWindow();
}

TEST_F(RenderPassTest, AnExistingLogoIsKeptAndOnlyTheMissingPhotoComesFromTheProgram) {
  QImage own(50, 20, QImage::Format_RGB32);
  own.fill(Qt::magenta);
  lc::SavePicture(own, Work(QStringLiteral("files/logo/logo.jpg")));
  AddPage(QStringLiteral("1.jpg"), QSize(100, 100));
  TRenderPassTarget target = Target();
  RenderPagesForViewer(Preview().chopped(1), target, TRenderPassKind::Preview);
  EXPECT_EQ(FileSize(Work(QStringLiteral("files/logo/logo.jpg"))), QSize(50, 20));
  EXPECT_EQ(FileSize(Preview(QStringLiteral("files/logo/logo.jpg"))), QSize(50, 20));
  EXPECT_EQ(FileSize(Work(QStringLiteral("files/logo/author.jpg"))), QSize(120, 150));
  EXPECT_EQ(ConfigValues(Config(), QStringLiteral("Logo"), QStringLiteral("Width")), QStringList{"50"});
  FreeProgressWindow();
}

TEST_F(RenderPassTest, FileAttachmentsGoWithTheBook) {
  QFile attachment(FDir.filePath(QStringLiteral("prices.txt")));
  ASSERT_TRUE(attachment.open(QIODevice::WriteOnly));
  attachment.write("prices");
  attachment.close();
  FAttachments = {{QStringLiteral("Prices"), QStringLiteral("file"), attachment.fileName()},
                  {QStringLiteral("Site"), QStringLiteral("link"), QStringLiteral("example.com")}};
  // An opened project's list of titles and local paths, and a file whose row is gone.
  for (const char* name : {"files/attachment/Trip.txt", "files/attachment/removed.pdf"}) {
    QFile left(Work(QLatin1String(name)));
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
  }
  AddPage(QStringLiteral("1.jpg"), QSize(100, 100));
  TRenderPassTarget target = Target();
  RenderPagesForViewer(Preview().chopped(1), target, TRenderPassKind::Preview);
  EXPECT_EQ(QDir(Preview(QStringLiteral("files/attachment"))).entryList(QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("prices.txt")});
  EXPECT_EQ(ConfigValues(Config(), QStringLiteral("Attachment"), QStringLiteral("Pathname")),
            QStringList({QStringLiteral("prices.txt"), QStringLiteral("http://example.com")}));
  FreeProgressWindow();
}

TEST_F(RenderPassTest, CommandsAreBlockedWhileThePassRunsAndComeBackAfterwards) {
  for (int i = 1; i <= 3; ++i) AddPage(QString::number(i) + QStringLiteral(".jpg"), QSize(200, 200));
  bool enabledDuringPass = true;
  bool busyCursorDuringPass = false;
  QTimer::singleShot(0, [&] {
    enabledDuringPass = FAction->isEnabled();
    busyCursorDuringPass = QApplication::overrideCursor() != nullptr;
  });
  TRenderPassTarget target = Target();
  RenderPagesForViewer(Preview().chopped(1), target, TRenderPassKind::Preview);
  EXPECT_FALSE(enabledDuringPass);
  EXPECT_TRUE(busyCursorDuringPass);
  EXPECT_TRUE(FAction->isEnabled());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  FreeProgressWindow();
}

// A file in the preview where a working folder's copy goes, so that the copy fails.
void InTheWay(RenderPassTest& t, const QString& folder) {
  QDir().mkpath(t.Work(QStringLiteral("Preview/files")));
  QFile(t.Work(QStringLiteral("Preview/files/") + folder)).open(QIODevice::WriteOnly);
}

void NarrationInTheWay(RenderPassTest& t) {
  QFile(t.Work(QStringLiteral("files/backgroundmusic/2.mp3"))).open(QIODevice::WriteOnly);
  InTheWay(t, QStringLiteral("backgroundmusic"));
}

void ThumbnailsInTheWay(RenderPassTest& t) { InTheWay(t, QStringLiteral("modepic")); }

TEST_F(RenderPassTest, AnErrorEndsThePassClearlyAndPutsTheWindowBack) {
  struct Case {
    const char* what;
    std::function<void(RenderPassTest&)> spoil;
    const char* message;
    // The pages were all rendered before the failure.
    bool pagesDone = false;
  };
  const std::vector<Case> cases{
      {"missing picture", [](RenderPassTest& t) { QFile::remove(t.FPageList[1].fileName); }, "2.jpg"},
      {"page without picture", [](RenderPassTest& t) { t.FPageList[1].fileName.clear(); }, "Page 2"},
      {"picture of no page", [](RenderPassTest& t) { t.FStepList.FSteps[1]->FPath = QStringLiteral("x"); }, "2.jpg"},
      {"broken object", [](RenderPassTest& t) { t.FStepList.FSteps[1]->FVectList.at(0)->FLeft = QStringLiteral("1O"); },
       "1O"},
      {"unwritable folder",
       [](RenderPassTest& t) { QFile(t.Work(QStringLiteral("Preview"))).open(QIODevice::WriteOnly); }, "Preview"},
      // A book must not list an attachment that leads nowhere.
      {"attachment gone",
       [](RenderPassTest& t) {
         t.FAttachments = {{QStringLiteral("Plan"), QStringLiteral("file"), t.Work(QStringLiteral("plan.pdf"))}};
       },
       "plan.pdf\"", true},
      {"attachment gone, the reason",
       [](RenderPassTest& t) {
         t.FAttachments = {{QStringLiteral("Plan"), QStringLiteral("file"), t.Work(QStringLiteral("plan.pdf"))}};
       },
       "No such file or directory", true},
      // Nor lack a narration: the folder copy cannot place it.
      {"narration not copied", NarrationInTheWay, "2.mp3", true},
      // Nor its thumbnails, which are copied beside the other steps and still told last.
      {"thumbnails not copied", ThumbnailsInTheWay, "modepic", true},
      {"narration and thumbnails not copied: the narration is told",
       [](RenderPassTest& t) {
         NarrationInTheWay(t);
         ThumbnailsInTheWay(t);
       },
       "2.mp3", true},
      // Nor the viewer that plays it.
      {"viewer not copied",
       [](RenderPassTest& t) { QDir().mkpath(t.Work(QStringLiteral("Preview/Presenter.js/in the way"))); },
       "Presenter.js", true},
  };
  for (const Case& c : cases) {
    FAttachments.clear();
    FPageList.clear();
    FStepList.ClearSteps();
    for (int i = 1; i <= 3; ++i)
      AddPage(QString::number(i) + QStringLiteral(".jpg"), QSize(120, 90))->AddVect(Item(Box, 1, 1, 9, 9));
    QDir(Work(QStringLiteral("Preview"))).removeRecursively();
    QFile::remove(Work(QStringLiteral("Preview")));
    c.spoil(*this);
    FView->document().removeAllObjects();
    FView->document().setPicture(QImage());
    TRenderPassTarget target = Target();
    try {
      RenderPagesForViewer(Preview().chopped(1), target, TRenderPassKind::Preview);
      ADD_FAILURE() << c.what << ": no error";
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << c.what << ": " << error.what();
    }
    EXPECT_EQ(frmProgress(), nullptr) << c.what;
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << c.what;
    EXPECT_TRUE(FAction->isEnabled()) << c.what;
    // However far the pass came, the editor keeps what it showed (here nothing).
    EXPECT_TRUE(FView->document().picture().isNull()) << c.what << (c.pagesDone ? ", after the pages" : "");
    EXPECT_EQ(FView->document().objectCount(), 0) << c.what;
  }
}

// The page with its objects burnt in reaches the target file, the view gives up its picture
// instead of copying it, and a view without a picture is an error, not an empty page.
// The program is asked to end while the pass runs: the pass stops at its next stop point,
// after the page it waits for (the pages not yet started are dropped) or once the files are
// laid out, so that no preview is shown and no output is made; the window is put back as
// after an error, and nobody is told.
TEST_F(RenderPassTest, TheProgramsEndStopsThePass) {
  // More pages than the page pool renders at once, so that some are never started.
  const int pages = 3 * std::max(1, QThread::idealThreadCount()) + 3;
  struct Case {
    const char* when;
    std::function<bool(RenderPassTest&)> stopped;
    bool laidOut;  // the files were laid out before the pass stopped
  };
  const Case cases[] = {
      {"after the first page", [](RenderPassTest& t) { return !t.FThumbList.isEmpty(); }, false},
      {"while the files are laid out",
       [](RenderPassTest& t) { return QFile::exists(t.Work(QStringLiteral("files/userconfig/UserConfig.xml"))); },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    FPageList.clear();
    FStepList.ClearSteps();
    FThumbList.clear();
    QFile::remove(Work(QStringLiteral("files/userconfig/UserConfig.xml")));
    QDir(Preview()).removeRecursively();
    for (int i = 1; i <= pages; ++i) AddPage(QString::number(i) + QStringLiteral(".jpg"), QSize(1600, 1200));
    TRenderPassTarget target = Target();
    const auto renderedNow = [this] {
      return int(QDir(Preview(QStringLiteral("files/normalpic"))).entryList(QDir::Files).size());
    };
    // The pages on disk when the pass first hears of the end: the pool goes on with those
    // it has started (one a thread at most), and starts none after.
    int renderedAtStop = -1;
    target.Stopped = [this, &c, &renderedAtStop, &renderedNow] {
      const bool stopped = c.stopped(*this);
      if (stopped && renderedAtStop < 0) renderedAtStop = renderedNow();
      return stopped;
    };
    EXPECT_THROW(RenderPagesForViewer(Preview().chopped(1), target, TRenderPassKind::Preview), TJobStopped);

    const int rendered = renderedNow();
    if (c.laidOut) {
      EXPECT_EQ(rendered, pages);
    } else {
      ASSERT_GE(renderedAtStop, 1);
      EXPECT_LE(rendered, std::min(pages, renderedAtStop + QThread::idealThreadCount()));
      EXPECT_FALSE(QFile::exists(Config()));
      EXPECT_FALSE(QFile::exists(Preview(QStringLiteral("Presenter.js"))));
    }
    EXPECT_EQ(frmProgress(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(FAction->isEnabled());
  }
}

TEST(RenderPageImageTest, FlattensTheViewsPictureAndObjectsIntoTheTarget) {
  QTemporaryDir dir;
  lc::VectDocument view;
  QImage page(60, 40, QImage::Format_RGB32);
  page.fill(Qt::white);
  view.setPicture(std::exchange(page, QImage()));
  lc::VectObject& box = view.object(view.addObject());
  box.setKind(Box);
  box.setCorners(10, 10, 29, 29);
  box.setBrushStyle(lc::VectFill::Solid);
  box.setBrushColor(255);  // red, as the settings store colours
  box.setLineWidth(0);
  const uchar* pixels = view.picture().constBits();

  const QString target = dir.filePath(QStringLiteral("1.png"));
  const QImage flat = RenderPageImage(view, target);
  EXPECT_FALSE(view.hasPicture());
  EXPECT_EQ(flat.constBits(), pixels);  // painted where it lay
  const QImage written(target);
  ASSERT_EQ(written.size(), QSize(60, 40));
  EXPECT_EQ(written.pixelColor(20, 20), QColor(255, 0, 0));
  EXPECT_EQ(written.pixelColor(40, 20), QColor(Qt::white));
  EXPECT_EQ(view.objectCount(), 1);

  EXPECT_THROW(RenderPageImage(view, dir.filePath(QStringLiteral("2.png"))), std::runtime_error);
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("2.png"))));
}

}  // namespace
