// Import PDF and dropped PDFs in the main window, with the page renderer in the program
// folder: the scripted stand-in, or the real one where the pictures matter.
#include "editor/widgets/app_title.h"
#include "tests/editor/mainwindow/main_window_fixture.h"

#include "common/protocol/renderer_protocol.h"
#include "common/ui_strings.h"
#include "editor/import/reader_page_count.h"
#include "editor/jobs/progress_window.h"
#include "pdfreader/pdf_reader_api.h"
#include "platform/thumbs/thumb_list_view.h"
#include "platform/vector/vect_view.h"
#include "tests/editor/import/uncounted_pdfs.h"
#include "tests/renderer/test_pdf.h"
#include "tests/support/small_disk.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QProcess>
#include <QProgressBar>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>
#include <QtTest/QTest>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

const QList<QColor> kColours = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta};

class ImportCommandsTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    common::UiStrings[38] = "Replace the book?";
    InstallRenderer(FAKE_RENDERER);
    Start();
    FForm->show();
  }

  void TearDown() override { FreeProgressWindow(); }

  void InstallRenderer(const char* program) {
    // Copied beside and renamed over: a renderer that is still ending keeps its file busy.
    const fs::path target = fs::path(AppDir()) / renderer_protocol::kRendererFileName;
    const fs::path copy = target.string() + ".new";
    fs::copy_file(program, copy, fs::copy_options::overwrite_existing);
    fs::rename(copy, target);
  }

  // A PDF of `pages` pages in a folder of documents outside the program's own.
  QString MakePdf(const std::string& name, int pages) {
    const std::string path = FTemp / ("docs/" + name);
    fs::create_directories(fs::path(path).parent_path());
    QList<QColor> colours;
    for (int i = 0; i < pages; ++i) colours << kColours[i % kColours.size()];
    EXPECT_TRUE(WriteTestPdf(QString::fromStdString(path), colours));
    return QString::fromStdString(path);
  }

  void Import(const QString& pdf) {
    FDialogs.OpenAnswers.push_back({pdf});
    Form().actOpenPDF->trigger();
  }

  // Drops the files on the window and lets the window handle the drop.
  void Drop(const QStringList& paths) {
    QList<QUrl> urls;
    for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(FForm.get(), &enter);
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(FForm.get(), &drop);
    QCoreApplication::processEvents();
  }

  Tfrmleafcast& Form() { return *FForm; }

  // Processes that run a renderer installed in the program folder, replaced or not.
  int RenderersRunning() const {
    const std::string renderer = (fs::path(AppDir()) / renderer_protocol::kRendererFileName).string();
    int running = 0;
    for (const fs::directory_entry& process : fs::directory_iterator("/proc")) {
      std::error_code error;
      const std::string exe = fs::read_symlink(process.path() / "exe", error).string();
      running += !error && exe.rfind(renderer, 0) == 0;
    }
    return running;
  }

  // The pages of the book by their picture names; the thumbnails must agree.
  QStringList Pictures() {
    QStringList names;
    for (int i = 0; i < Form().FStepList.StepCount(); ++i) {
      const QString path = Form().FStepList.GetStep(i)->FPath;
      EXPECT_EQ(Form().ievMleft->imageFileName(i), path);
      names << QFileInfo(path).fileName();
    }
    EXPECT_EQ(Form().ievMleft->imageCount(), Form().FStepList.StepCount());
    return names;
  }

  static QStringList Numbered(int count) {
    QStringList names;
    for (int i = 1; i <= count; ++i) names << QStringLiteral("%1.jpg").arg(i);
    return names;
  }

  QStringList Asked() const {
    QStringList asked;
    for (const ScriptedDialogs::Asked& question : FDialogs.Log)
      asked << (question.What == ScriptedDialogs::Kind::OpenFile ? QStringLiteral("open file") : question.Text);
    return asked;
  }

  ScopedEnv FScript{"FAKE_RENDERER_SCRIPT", nullptr};
  ScopedEnv FLog{"FAKE_RENDERER_LOG", (FTemp / "renderer.log").c_str()};
};

}  // namespace

TEST_F(ImportCommandsTest, EveryPageOfTheFileBecomesAPageInPageOrder) {
  Import(MakePdf("twelve.pdf", 12));
  EXPECT_EQ(Pictures(), Numbered(12));  // 10, 11 and 12 come after 9
  for (int i = 0; i < 12; ++i) {
    const auto step = Form().FStepList.GetStep(i);
    EXPECT_EQ(Form().ievMleft->item(i).infoText, QStringLiteral("page %1").arg(i + 1));
    EXPECT_EQ(QFileInfo(step->FPath).absolutePath(), Form().FNormalPicDir);
    EXPECT_EQ(step->FEffectIndex, 1);
    EXPECT_EQ(step->FRetainTime, 3);
    EXPECT_EQ(step->FTransitionTime, 2);
    EXPECT_TRUE(step->FPlayName.isEmpty());
    EXPECT_EQ(step->FPlayTime, 0);
    EXPECT_TRUE(step->FDescription.isEmpty());
  }
  // Page 1 is shown and the page commands are there.
  EXPECT_EQ(Form().FCurrentStep, Form().FStepList.GetStep(0));
  EXPECT_EQ(Form().FCurrentImage, Form().FStepList.GetStep(0)->FPath);
  EXPECT_EQ(Form().lblSlide->text(), "Page 1 of 12");
  EXPECT_TRUE(Form().actPublish->isEnabled());
  EXPECT_TRUE(Form().actLine->isEnabled());
  EXPECT_TRUE(Form().actOpenPDF->isEnabled());

  ASSERT_EQ(FDialogs.Log.size(), 1u);  // an empty book is replaced without a question
  EXPECT_EQ(FDialogs.Log[0].File.Filter, "PDF File|*.pdf");
  EXPECT_EQ(frmProgress(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// An empty book may still hold what an earlier book left in the working folder (Remove All
// keeps the files); none of it stays with the imported book.
TEST_F(ImportCommandsTest, AnImportIntoAnEmptyBookLeavesNoFilesOfAnEarlierBook) {
  const std::vector<QString> strays = {Form().FModePicDir + "/5.jpg", Form().FMusicDir + "/Slide 4.mp3",
                                       Form().FNormalPicDir + "/5.jpg"};
  for (const QString& stray : strays) {
    QFile file(stray);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << stray.toStdString();
    file.write("left over");
  }
  Import(MakePdf("two.pdf", 2));
  EXPECT_EQ(Pictures(), Numbered(2));
  for (const QString& stray : strays) EXPECT_FALSE(QFileInfo::exists(stray)) << stray.toStdString();
}

// A close of the progress window seen after page 3 of 10 still lets page 4 through. Whenever
// the window turns while those pages go in, and right after the command without a click, the
// view is on page 1, the status tells it of the pages in the list and the title carries the
// unsaved mark.
TEST_F(ImportCommandsTest, ClosingTheProgressWindowKeepsThePagesSoFar) {
  TfrmProgress* progress = ObtainProgressWindow(FForm.get());
  QObject::connect(progress->pbImport, &QProgressBar::valueChanged, progress, [](int value) {
    if (value == 3) frmProgress()->close();
  });
  struct Seen {
    int pages;
    QString status;
    bool onPageOne;
    bool marked;
  };
  std::vector<Seen> seen;
  const auto look = [&] {
    const int pages = Form().ievMleft->imageCount();
    const bool onPageOne = Form().ievMleft->selectedIndex() == 0 && Form().FStepList.StepCount() > 0 &&
                           Form().FCurrentStep == Form().FStepList.GetStep(0) &&
                           Form().FCurrentImage == Form().FStepList.GetStep(0)->FPath;
    seen.push_back({pages, Form().lblSlide->text(), onPageOne, Form().isWindowModified()});
  };
  QTimer turns;
  QObject::connect(&turns, &QTimer::timeout, [&] {
    if (Form().ievMleft->imageCount() > 0) look();
  });
  turns.start(0);
  Import(MakePdf("ten.pdf", 10));
  turns.stop();
  look();

  EXPECT_EQ(Pictures(), Numbered(4));
  ASSERT_EQ(frmProgress(), progress);
  EXPECT_FALSE(progress->isVisible());
  for (const Seen& s : seen) {
    SCOPED_TRACE(s.pages);
    EXPECT_EQ(s.status, QStringLiteral("Page 1 of %1").arg(s.pages));
    EXPECT_TRUE(s.onPageOne);
    EXPECT_TRUE(s.marked);
  }
  EXPECT_EQ(seen.back().pages, 4);
}

// The progress window stays up until the last page is in the list and counts those pages too;
// it goes once they are in.
TEST_F(ImportCommandsTest, TheProgressWindowCountsThePagesIntoTheList) {
  QStringList shown;  // what the progress window shows as each page goes into the list
  QObject::connect(Form().ievMleft, &lc::ThumbListView::progress, FForm.get(), [&](int percent) {
    if (percent == 100)
      shown << (frmProgress() && frmProgress()->isVisible() ? frmProgress()->lblCaption->text() : "no window");
  });
  Import(MakePdf("six.pdf", 6));
  EXPECT_EQ(Pictures(), Numbered(6));
  ASSERT_EQ(shown.size(), 6);
  for (const QString& caption : shown)
    EXPECT_TRUE(caption.startsWith("thumbnail ") && caption.endsWith(" of 6")) << caption.toStdString();
  EXPECT_EQ(frmProgress(), nullptr);
}

// Closing the progress window while the pages go into the list stops there: the book keeps the
// pages in the list, the pictures of the others go, and nothing is told.
TEST_F(ImportCommandsTest, ClosingTheProgressWindowWhileThePagesGoInKeepsThoseIn) {
  bool closed = false;
  QObject::connect(Form().ievMleft, &lc::ThumbListView::progress, FForm.get(), [&](int percent) {
    if (percent == 100 && !std::exchange(closed, true) && frmProgress()) frmProgress()->close();
  });
  Import(MakePdf("twelve.pdf", 12));
  ASSERT_TRUE(closed);
  EXPECT_EQ(Pictures(), Numbered(1));
  EXPECT_EQ(QDir(Form().FNormalPicDir).entryList(QDir::Files), Numbered(1));
  EXPECT_EQ(Form().lblSlide->text(), "Page 1 of 1");
  EXPECT_EQ(Asked(), QStringList{"open file"});
  ASSERT_NE(frmProgress(), nullptr);
  EXPECT_FALSE(frmProgress()->isVisible());
  EXPECT_TRUE(Form().actOpenPDF->isEnabled());
}

TEST_F(ImportCommandsTest, ABookWithPagesIsReplacedOnlyOnYes) {
  struct Case {
    const char* name;
    MessageAnswer answer;
    bool chooseFile;
    QStringList asked;
    QStringList pictures;
  };
  const Case cases[] = {
      {"no", MessageAnswer::No, true, {"Replace the book?"}, Numbered(3)},
      {"yes, then no file", MessageAnswer::Yes, false, {"Replace the book?", "open file"}, Numbered(3)},
      {"yes and a file", MessageAnswer::Yes, true, {"Replace the book?", "open file"}, Numbered(2)},
  };
  const QString three = MakePdf("three.pdf", 3);
  const QString two = MakePdf("two.pdf", 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Import(three);
    ASSERT_EQ(Pictures(), Numbered(3));
    const QString stray = Form().FAttachDir + "/stray.txt";
    WriteFile(stray.toStdString(), "of the old book");
    Form().FModified = true;
    Form().setWindowTitle("Leafcast - old.xml");
    SetApplicationTitle("Leafcast - old.xml");
    FDialogs.Log.clear();
    FDialogs.OpenAnswers.clear();

    FDialogs.MessageAnswers.push_back(c.answer);
    if (c.chooseFile) FDialogs.OpenAnswers.push_back({two});
    Form().actOpenPDF->trigger();

    EXPECT_EQ(Asked(), c.asked);
    EXPECT_EQ(Pictures(), c.pictures);
    // Only a file that gives pages replaces the book; a Yes alone changes nothing.
    const bool replaced = c.answer == MessageAnswer::Yes && c.chooseFile;
    EXPECT_EQ(QFileInfo::exists(stray), !replaced);
    EXPECT_EQ(Form().FModified, !replaced);
    // The unsaved mark follows the book.
    EXPECT_EQ(Form().windowTitle().remove("[*]"), replaced ? "Leafcast" : "Leafcast - old.xml");
    EXPECT_EQ(Form().lblSlide->text(), QStringLiteral("Page 1 of %1").arg(c.pictures.size()));
    EXPECT_EQ(Form().actPublish->isEnabled(), !c.pictures.isEmpty());
    EXPECT_TRUE(QDir(Form().FNormalPicDir).exists());
    EXPECT_EQ(ApplicationTitle(), Form().windowTitle().remove("[*]"));
    EXPECT_EQ(FDialogs.Log[0].Caption, "Leafcast - old.xml");
    EXPECT_EQ(FDialogs.Log[0].Buttons, MessageButtons::YesNo);
    EXPECT_EQ(FDialogs.Log[0].Icon, MessageIcon::Question);

    // Back to an empty book for the next case.
    FDialogs.OpenAnswers.clear();
    Form().ResetBook();
    ASSERT_EQ(Form().FStepList.StepCount(), 0);
  }
}

TEST_F(ImportCommandsTest, ADropImportsTheFirstPdfDropped) {
  const QString two = MakePdf("two.pdf", 2);
  const QString three = MakePdf("THREE.PDF", 3);
  const QString notes = QString::fromStdString(FTemp / "docs/notes.txt");
  const QString noExtension = QString::fromStdString(FTemp / "docs/readme");
  // The drop takes what the filter ".pdf" holds within it, as ".pd" and ".P"; the reader
  // then tells a file that is no PDF.
  const QString shortExtension = MakePdf("x.pd", 2);
  const QString letterP = QString::fromStdString(FTemp / "docs/letter.P");
  const QString folder = QString::fromStdString(FTemp / "docs/folder.pdf");
  const QString missing = QString::fromStdString(FTemp / "docs/missing.pdf");
  for (const QString& path : {notes, noExtension}) WriteFile(path.toStdString(), "%PDF-1.4\n");
  WriteFile(letterP.toStdString(), "Dear reader, this is a letter.\n");
  fs::create_directories(folder.toStdString());

  struct Case {
    const char* name;
    QStringList dropped;
    QStringList pictures;
    int messages;  // what went wrong, told to the user
  };
  const Case cases[] = {
      {"pdf", {two}, Numbered(2), 0},
      {"upper-case extension", {three}, Numbered(3), 0},
      {"two pdfs", {three, two}, Numbered(3), 0},
      {"a pdf after another file", {notes, two}, Numbered(2), 0},
      {"text file", {notes}, {}, 0},
      {"no extension", {noExtension}, {}, 0},
      {"part of the extension", {shortExtension}, Numbered(2), 0},
      {"part of the extension, no pdf", {letterP}, {}, 1},
      {"folder", {folder}, {}, 0},
      {"missing file", {missing}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FDialogs.Log.clear();
    Drop(c.dropped);
    EXPECT_EQ(Pictures(), c.pictures);
    // Nothing to replace and nothing to choose; only a file that is no PDF is told.
    EXPECT_EQ(Asked().size(), c.messages) << Asked().join(" | ").toStdString();
    Form().ResetBook();
  }
}

// The question comes before the dropped files are looked at; with nothing to import, even a
// Yes leaves the book as it was.
TEST_F(ImportCommandsTest, ADropOnABookAsksEvenWhenNothingIsAPdf) {
  Import(MakePdf("two.pdf", 2));
  const QString notes = QString::fromStdString(FTemp / "docs/notes.txt");
  WriteFile(notes.toStdString(), "notes");
  Form().FModified = true;
  FDialogs.Log.clear();

  FDialogs.MessageAnswers.push_back(MessageAnswer::No);
  Drop({notes});
  EXPECT_EQ(Asked(), QStringList{"Replace the book?"});
  EXPECT_EQ(Pictures(), Numbered(2));

  FDialogs.MessageAnswers.push_back(MessageAnswer::Yes);
  Drop({notes});
  EXPECT_EQ(Asked(), (QStringList{"Replace the book?", "Replace the book?"}));
  EXPECT_EQ(Pictures(), Numbered(2));
  EXPECT_TRUE(Form().FModified);
  EXPECT_TRUE(QFileInfo::exists(Form().FNormalPicDir + "/1.jpg"));
}

// A drop taken just before a conversion started is handled while the conversion lets
// events through; it must not start a second import inside the first.
TEST_F(ImportCommandsTest, ADropThatArrivesDuringAConversionIsLeftOut) {
  const QString two = MakePdf("two.pdf", 2);
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(two)});
  TfrmProgress* progress = ObtainProgressWindow(FForm.get());
  bool dropped = false;
  QObject::connect(progress->pbImport, &QProgressBar::valueChanged, progress, [&](int value) {
    if (value == 1 && !dropped) {
      dropped = true;
      Form().WMDropFiles(&data);
    }
  });
  Import(MakePdf("five.pdf", 5));
  ASSERT_TRUE(dropped);
  QCoreApplication::processEvents();
  EXPECT_EQ(Pictures(), Numbered(5));
  EXPECT_EQ(Asked(), QStringList{"open file"});
}

// The real renderer: each page's picture is the page of the file.
TEST_F(ImportCommandsTest, TheRendererDrawsEachPageOfTheFile) {
  InstallRenderer(REAL_RENDERER);
  Import(MakePdf("colours.pdf", 3));
  ASSERT_EQ(Pictures(), Numbered(3));
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    Form().ievMleftImageSelect(i);
    const QImage& picture = Form().ievPreview->document().picture();
    ASSERT_FALSE(picture.isNull());
    EXPECT_NEAR(double(picture.width()) / picture.height(), 2.0, 0.05);  // the pages are 200 x 100 points
    const QColor centre = picture.pixelColor(picture.rect().center());
    const QColor wanted = kColours[i];
    EXPECT_NEAR(centre.red(), wanted.red(), 24);
    EXPECT_NEAR(centre.green(), wanted.green(), 24);
    EXPECT_NEAR(centre.blue(), wanted.blue(), 24);
    EXPECT_FALSE(Form().ievMleft->item(i).picture.isNull());
  }
}

namespace {

// A PDF of `objects` (number -> body) with a cross-reference table that has an entry for
// each; `written` gives the number each object's definition carries in the file.
std::string PdfWithTable(
    const std::map<int, std::string>& objects, int (*written)(int) = [](int n) { return n; }) {
  std::string text = "%PDF-1.4\n";
  std::vector<size_t> offsets;
  for (const auto& [number, body] : objects) {
    offsets.push_back(text.size());
    text += std::to_string(written(number)) + " 0 obj\n" + body + "\nendobj\n";
  }
  const size_t xref = text.size();
  const std::string size = std::to_string(objects.rbegin()->first + 1);
  text += "xref\n0 " + size + "\n0000000000 65535 f \n";
  for (const size_t offset : offsets) {
    char line[24];
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
    text += line;
  }
  return text + "trailer\n<< /Size " + size + " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
}

// A PDF whose page tree holds no page, with a sound cross-reference table.
std::string PdfWithoutPages() {
  return PdfWithTable({{1, "<< /Type /Catalog /Pages 2 0 R >>"}, {2, "<< /Type /Pages /Kids [] /Count 0 >>"}});
}

bool Qpdf(const QStringList& arguments) { return QProcess::execute("qpdf", arguments) == 0; }

// Indexes of the import's messages in the UI string table.
enum Message {
  kNoFile = 60,
  kNotPdf,
  kDamaged,
  kUnsupportedEncryption,
  kPasswordNeeded,
  kTooLarge,
  kNoPages,
  kRendererNotStarted,
  kRendererCannotOpen,
  kPageFailed,
  kPageTimedOut,
};

// The message for each reason the reader gives for a failed load.
int MessageOfLoadError(std::int32_t code) {
  switch (code) {
    case pdfreader::pdfLoadNoFile:
      return kNoFile;
    case pdfreader::pdfLoadNotPdf:
      return kNotPdf;
    case pdfreader::pdfLoadUnsupportedEncryption:
      return kUnsupportedEncryption;
    case pdfreader::pdfLoadPasswordNeeded:
      return kPasswordNeeded;
    case pdfreader::pdfLoadTooLarge:
      return kTooLarge;
    default:
      return kDamaged;
  }
}

// What the editor view paints: the colour at the middle of its page picture (invalid for
// no picture) and whether the demo label lay over it.
class ViewWatch : public QObject {
 public:
  struct Painted {
    QColor Page;
    bool Demo;
  };
  explicit ViewWatch(Tfrmleafcast& form) : FForm(form) { form.ievPreview->viewport()->installEventFilter(this); }
  ~ViewWatch() override { FForm.ievPreview->viewport()->removeEventFilter(this); }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      const QImage& picture = FForm.ievPreview->document().picture();
      Log.push_back(
          {picture.isNull() ? QColor() : picture.pixelColor(picture.rect().center()), FForm.lbdemo->isVisible()});
    }
    return false;
  }

  std::vector<Painted> Log;

 private:
  Tfrmleafcast& FForm;
};

bool Near(const QColor& a, const QColor& b) {
  return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24 && std::abs(a.blue() - b.blue()) < 24;
}

}  // namespace

namespace {

// Page i (from 0) of the file below: its colour.
QColor RenumberedPageColour(int i) { return QColor::fromRgbF(float(i % 5) * 0.25f, float(i / 5) * 0.25f, 0); }

// 25 pages of 200 x 100 points, each filled with its own colour, in a sound table; the
// definition of page 10 (object 12) carries the number 99, so its entry misses it. The page
// tree counts 25; the renderer, mending the table, makes 24 of them, the later ones moved up.
std::string RenumberedPagePdf() {
  std::map<int, std::string> objects;
  std::string kids;
  for (int i = 0; i < 25; ++i) {
    kids += std::to_string(3 + i) + " 0 R ";
    objects[3 + i] =
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents " + std::to_string(28 + i) + " 0 R >>";
    const QColor colour = RenumberedPageColour(i);
    char fill[96];
    std::snprintf(fill, sizeof fill, "%.2f %.2f 0 rg 0 0 200 100 re f", colour.redF(), colour.greenF());
    objects[28 + i] = "<< /Length " + std::to_string(std::strlen(fill)) + " >>\nstream\n" + fill + "\nendstream";
  }
  objects[1] = "<< /Type /Catalog /Pages 2 0 R >>";
  objects[2] = "<< /Type /Pages /Kids [" + kids + "] /Count 25 >>";
  return PdfWithTable(objects, [](int n) { return n == 12 ? 99 : n; });
}

}  // namespace

// When the renderer can draw fewer pages than the reader counts, the book holds the renderer's
// pages in its order, every one the page it drew, and the user is told how many of the file's
// pages could be read.
TEST_F(ImportCommandsTest, FewerPagesThanTheFileCountsAreToldAndNeverShifted) {
  common::UiStrings[95] = "UI 95 %0:s %1:d of %2:d";
  common::UiStrings[14] = "Caption";
  InstallRenderer(REAL_RENDERER);
  const std::string path = FTemp / "docs/renumbered.pdf";
  fs::create_directories(fs::path(path).parent_path());
  WriteFile(path, RenumberedPagePdf());
  const QString pdf = QString::fromStdString(path);
  ASSERT_EQ(ReadPdfPageCount(pdf).Pages, 25);
  Import(pdf);

  ASSERT_EQ(Pictures(), Numbered(24));
  // The renderer's page k: the file's pages 1 to 9, then 11 to 25.
  for (int k = 0; k < 24; ++k) {
    SCOPED_TRACE(k + 1);
    Form().ievMleftImageSelect(k);
    const QImage& picture = Form().ievPreview->document().picture();
    ASSERT_FALSE(picture.isNull());
    const QColor wanted = RenumberedPageColour(k < 9 ? k : k + 1);
    EXPECT_TRUE(Near(picture.pixelColor(picture.rect().center()), wanted))
        << picture.pixelColor(picture.rect().center()).name().toStdString() << " " << wanted.name().toStdString();
  }
  ASSERT_EQ(FDialogs.Log.size(), 2u);
  EXPECT_EQ(FDialogs.Log[1].Text, QStringLiteral("UI 95 %1 24 of 25").arg(QDir::toNativeSeparators(pdf)));
  EXPECT_EQ(FDialogs.Log[1].Caption, "Caption");
  EXPECT_EQ(FDialogs.Log[1].Icon, MessageIcon::Warning);
  EXPECT_EQ(RenderersRunning(), 0);
}

// An import that cannot go on says why, naming the file, and the book that was open stays as
// it was: its pages, its pictures, its title and its unsaved state. The reader decides what a
// file is; where several reasons fit a file, the message must be the one for the reader's own.
TEST_F(ImportCommandsTest, AFailedImportIsToldAndKeepsTheBook) {
  for (int i = kNoFile; i <= kPageTimedOut; ++i)
    common::UiStrings[std::size_t(i)] = "UI " + std::to_string(i) + (i >= kPageFailed ? " %0:s page %1:d" : " %s");
  common::UiStrings[14] = "Caption";
  const QString three = MakePdf("three.pdf", 3);
  const QString docs = QString::fromStdString(FTemp / "docs/");

  const QString text = docs + "letter.pdf";
  WriteFile(text.toStdString(), "Dear reader,\nthis is no PDF.\n");
  const QString empty = docs + "empty.pdf";
  WriteFile(empty.toStdString(), PdfWithoutPages());
  const QString password = docs + "password.pdf";
  ASSERT_TRUE(Qpdf({"--allow-weak-crypto", "--encrypt", "user", "owner", "128", "--use-aes=n", "--", three, password}));

  struct Case {
    const char* name;
    QString file;
    const char* renderer;  // the stand-in's script, or nullptr for the real renderer
    QList<int> messages;   // what fits the file, whichever the reader finds
    int page;
  };
  const Case cases[] = {
      {"a text file named .pdf", text, nullptr, {kNotPdf, kDamaged}, 0},
      {"missing file", docs + "gone.pdf", nullptr, {kNoFile}, 0},
      // Our reader may count its pages; the renderer must not draw them without the password.
      {"password needed", password, nullptr, {kPasswordNeeded, kRendererCannotOpen}, 0},
      {"no pages", empty, nullptr, {kNoPages}, 0},
      {"renderer missing", three, "", {kRendererNotStarted}, 0},
      {"renderer never ready", three, "report=5", {kRendererNotStarted}, 0},
      {"renderer refuses the file", three, "refuse-job", {kRendererCannotOpen}, 0},
      {"renderer cannot draw page 1", three, "refuse-page=1", {kPageFailed}, 1},
      {"renderer ends on page 1", three, "die-on-page=1", {kPageFailed}, 1},
      {"renderer gives up on page 1", three, "hang-on-page=1", {kPageTimedOut}, 1},
  };
  Form().FImportTimeouts.Request = std::chrono::seconds(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InstallRenderer(REAL_RENDERER);
    Import(MakePdf("book.pdf", 2));
    ASSERT_EQ(Pictures(), Numbered(2));
    EXPECT_EQ(RenderersRunning(), 0);
    QFile first(Form().FNormalPicDir + "/1.jpg");
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    const QByteArray picture = first.readAll();
    Form().FModified = true;
    Form().setWindowTitle("Leafcast - old.xml");
    SetApplicationTitle("Leafcast - old.xml");
    if (c.renderer) {
      InstallRenderer(FAKE_RENDERER);
      if (!*c.renderer) fs::remove(fs::path(AppDir()) / renderer_protocol::kRendererFileName);
    }
    ScopedEnv script("FAKE_RENDERER_SCRIPT", c.renderer ? c.renderer : "");
    FDialogs.Log.clear();

    FDialogs.MessageAnswers.push_back(MessageAnswer::Yes);
    Import(c.file);

    ASSERT_EQ(FDialogs.Log.size(), 3u);
    const ScriptedDialogs::Asked& told = FDialogs.Log[2];
    const QString name = QDir::toNativeSeparators(c.file);
    int shown = -1;
    for (const int index : c.messages) {
      const QString wanted = index >= kPageFailed ? QStringLiteral("UI %1 %2 page %3").arg(index).arg(name).arg(c.page)
                                                  : QStringLiteral("UI %1 %2").arg(index).arg(name);
      if (told.Text == wanted) shown = index;
    }
    EXPECT_NE(shown, -1) << told.Text.toStdString();
    const TReaderPageCount count = ReadPdfPageCount(c.file);
    if (!c.renderer && count.LoadError != 0) {
      EXPECT_EQ(shown, MessageOfLoadError(count.LoadError));
    }
    EXPECT_EQ(told.Caption, "Caption");
    EXPECT_EQ(told.Icon, MessageIcon::Warning);

    EXPECT_EQ(Pictures(), Numbered(2));
    QFile after(Form().FNormalPicDir + "/1.jpg");
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), picture);
    EXPECT_EQ(Form().lblSlide->text(), "Page 1 of 2");
    EXPECT_TRUE(Form().FModified);
    EXPECT_EQ(Form().windowTitle().remove("[*]"), "Leafcast - old.xml");  // the mark follows FModified
    EXPECT_TRUE(!frmProgress() || !frmProgress()->isVisible());
    EXPECT_TRUE(Form().actOpenPDF->isEnabled());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(RenderersRunning(), 0);
    Form().ResetBook();
  }
}

// A file our reader cannot count, for a reason the renderer may not share, is asked of the
// renderer: when it counts the pages, they are imported as from any file, without a word; when
// it cannot either, the file is refused for our reader's reason.
TEST_F(ImportCommandsTest, FilesOurReaderCannotCountAreImportedWhereTheRendererCountsThem) {
  for (int i = kNoFile; i <= kPageTimedOut; ++i) common::UiStrings[std::size_t(i)] = "UI " + std::to_string(i) + " %s";
  common::UiStrings[14] = "Caption";
  InstallRenderer(REAL_RENDERER);
  std::vector<TFill> fills;
  for (int i = 0; i < 3; ++i) fills.push_back({kColours[i].redF(), kColours[i].greenF(), kColours[i].blueF()});
  const QString three = MakePdf("three.pdf", 3);
  const std::string docs = FTemp / "docs/";
  const auto written = [&docs](const char* name, const std::string& text) {
    WriteFile(docs + name, text);
    return QString::fromStdString(docs + name);
  };
  const auto encrypted = [&](const char* name, QStringList arguments) {
    const QString path = QString::fromStdString(docs + name);
    EXPECT_TRUE(
        Qpdf(QStringList{"--allow-weak-crypto", "--object-streams=generate"} << arguments << "--" << three << path));
    return path;
  };
  // A user password, then /V 99 in place of qpdf's /V 5: the objects stay encrypted.
  QString unknownEncrypted = encrypted("v99-objstm.pdf", {"--encrypt", "user", "owner", "256"});
  {
    QFile file(unknownEncrypted);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    file.close();
    ASSERT_TRUE(text.contains("> /V 5 >>"));
    text.replace("> /V 5 >>", ">/V 99 >>");  // the same length: every offset stays right
    unknownEncrypted = written("v99-objstm.pdf", text.toStdString());
  }
  const auto hexAfterFlate = [](const std::string& data) { return AsciiHexEncoded(FlateEncoded(data)); };
  const auto runLengthAfterFlate = [](const std::string& data) { return RunLengthEncoded(FlateEncoded(data)); };

  struct Case {
    const char* name;
    QString file;
    TReaderPageCount reader;  // what our reader says (a failed load: the blank document's 1 page)
    int pages;                // imported, in the file's colours
    int message;              // the refusal told, or 0 for none
  };
  constexpr TReaderPageCount kNoPage{0, pdfreader::pdfLoadOk};
  constexpr TReaderPageCount kThreePages{3, pdfreader::pdfLoadOk};
  constexpr TReaderPageCount kUnsupported{1, pdfreader::pdfLoadUnsupportedEncryption};
  constexpr TReaderPageCount kDamagedFile{1, pdfreader::pdfLoadDamaged};
  constexpr TReaderPageCount kPasswordAsked{1, pdfreader::pdfLoadPasswordNeeded};
  const Case cases[] = {
      {"object stream in ASCIIHex", written("hex.pdf", ObjectStreamPdf(fills, "/ASCIIHexDecode", AsciiHexEncoded)),
       kNoPage, 3, 0},
      {"object stream in RunLength",
       written("runlength.pdf", ObjectStreamPdf(fills, "/RunLengthDecode", RunLengthEncoded)), kNoPage, 3, 0},
      {"object stream in ASCIIHex after Flate",
       written("hex-flate.pdf", ObjectStreamPdf(fills, "[/ASCIIHexDecode /FlateDecode]", hexAfterFlate)), kNoPage, 3,
       0},
      {"object stream in RunLength after Flate",
       written("runlength-flate.pdf", ObjectStreamPdf(fills, "[/RunLengthDecode /FlateDecode]", runLengthAfterFlate)),
       kNoPage, 3, 0},
      {"AES-256, empty user password, object streams", encrypted("aes256.pdf", {"--encrypt", "", "owner", "256"}),
       kUnsupported, 3, 0},
      {"RC4 crypt filters, empty user password, object streams",
       encrypted("rc4-v4.pdf", {"--encrypt", "", "owner", "128", "--force-V4", "--use-aes=n"}), kUnsupported, 3, 0},
      {"AES-128, empty user password, object streams",
       encrypted("aes128.pdf", {"--encrypt", "", "owner", "128", "--use-aes=y"}), kUnsupported, 3, 0},
      // Nothing in it is encrypted: our reader counts its pages, and neither asks a password.
      {"unknown handler /V 99 over plain objects", written("v99-plain.pdf", UnknownHandlerPdf(fills)), kThreePages, 3,
       0},
      {"unknown handler /V 99 over encrypted objects", unknownEncrypted, kUnsupported, 0, kUnsupportedEncryption},
      // Our reader takes the key length for the revision and finds the empty password wrong.
      {"RC4 40-bit key under revision 3, empty user password", written("rc4-40-r3.pdf", FortyBitRevision3Pdf(fills)),
       kPasswordAsked, 3, 0},
      {"/Size short of the entries listed", written("short-size.pdf", SizeShortOfEntriesPdf(fills)), kDamagedFile, 0,
       kDamaged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TReaderPageCount count = ReadPdfPageCount(c.file);
    EXPECT_EQ(count.Pages, c.reader.Pages);
    EXPECT_EQ(count.LoadError, c.reader.LoadError);
    FDialogs.Log.clear();

    Import(c.file);

    const QStringList pictures = Pictures();
    EXPECT_EQ(pictures, Numbered(c.pages));
    for (int k = 0; k < c.pages && k < pictures.size(); ++k) {
      SCOPED_TRACE(k + 1);
      Form().ievMleftImageSelect(k);
      const QImage& picture = Form().ievPreview->document().picture();
      ASSERT_FALSE(picture.isNull());
      EXPECT_TRUE(Near(picture.pixelColor(picture.rect().center()), kColours[k]));
    }
    if (c.message == 0) {
      EXPECT_EQ(Asked(), QStringList{"open file"});
    } else {
      ASSERT_EQ(FDialogs.Log.size(), 2u);
      EXPECT_EQ(FDialogs.Log[1].Text, QStringLiteral("UI %1 %2").arg(c.message).arg(QDir::toNativeSeparators(c.file)));
      EXPECT_EQ(FDialogs.Log[1].Caption, "Caption");
    }
    EXPECT_EQ(RenderersRunning(), 0);
    Form().ResetBook();
  }
}

// Once the first page is there the book is replaced; a failure further on keeps the pages
// drawn so far and says where it stopped and why: the renderer could not draw the page, or its
// picture could not be written or moved into the book, told with the picture and the
// system's reason. Either way the view is on page 1 and the book is marked changed.
TEST_F(ImportCommandsTest, AFailureAfterTheFirstPageKeepsThePagesSoFar) {
  common::UiStrings[69] = "UI 69 %0:s page %1:d";
  common::UiStrings[97] = "UI 97 %0:s page %1:d picture %2:s: %3:s; pages 1 to %4:d";
  const QString five = MakePdf("five.pdf", 5);
  const QString name = QDir::toNativeSeparators(five);
  const QString staged = Form().FWorkDir + ".import/3.jpg";
  const QString moved = Form().FNormalPicDir + "/3.jpg";
  const struct {
    const char* name;
    const char* script;
    bool blockMove;  // a folder stands where page 3's picture is to go
    QString told;
  } cases[] = {
      {"the renderer cannot draw page 3", "refuse-page=3", false, QStringLiteral("UI 69 %1 page 3").arg(name)},
      {"page 3 cannot be written", "cannot-write-page=3", false,
       QStringLiteral("UI 97 %1 page 3 picture %2: %3; pages 1 to 2").arg(name, staged, std::strerror(ENOSPC))},
      {"page 3 cannot be moved into the book", "", true,
       QStringLiteral("UI 97 %1 page 3 picture %2: %3; pages 1 to 2").arg(name, moved, std::strerror(EISDIR))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Form().ResetBook();
    Import(MakePdf("two.pdf", 2));
    ASSERT_EQ(Pictures(), Numbered(2));
    ScopedEnv script("FAKE_RENDERER_SCRIPT", c.script);
    // Page 1 is there and the old book gone once the bar shows it.
    TfrmProgress* progress = ObtainProgressWindow(FForm.get());
    QObject::connect(progress->pbImport, &QProgressBar::valueChanged, progress, [&](int value) {
      if (value == 1 && c.blockMove) QDir().mkpath(moved);
    });
    FDialogs.Log.clear();
    FDialogs.MessageAnswers.push_back(MessageAnswer::Yes);
    Import(five);

    EXPECT_EQ(Pictures(), Numbered(2));
    EXPECT_EQ(Form().lblSlide->text(), "Page 1 of 2");
    EXPECT_EQ(Form().FCurrentStep, Form().FStepList.GetStep(0));
    EXPECT_EQ(Form().windowTitle(), "Leafcast[*]");
    EXPECT_TRUE(Form().isWindowModified());
    ASSERT_EQ(FDialogs.Log.size(), 3u);
    EXPECT_EQ(FDialogs.Log[2].Text, c.told);
    EXPECT_TRUE(Form().actPublish->isEnabled());
    QDir(moved).removeRecursively();
    FreeProgressWindow();
  }
}

// On a disk that fills up during the import the message tells the disk's reason and the
// picture, never the renderer. When page 1 finds no room, the book that was open stays whole,
// unsaved edits and all; later, the book holds the pages written so far and the message says
// that the import is incomplete.
TEST_F(ImportCommandsTest, AFullDiskIsToldAsSuchAndLeavesABookWhole) {
  common::UiStrings[96] = "UI 96 %0:s page %1:d picture %2:s: %3:s";
  common::UiStrings[97] = "UI 97 %0:s page %1:d picture %2:s: %3:s; pages 1 to %4:d";
  // The editor starts again with its working folder on a small disk of its own.
  FForm.reset();
  const SmallDisk disk(WorkDir(), 1024);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Reason();
  Start();
  FForm->show();
  InstallRenderer(REAL_RENDERER);
  const QString twelve = MakePdf("twelve.pdf", 12);
  const QString filler = QString::fromStdString(WorkDir() + "filler");
  const struct {
    const char* name;
    double room;  // pictures the disk has room for when the import starts
  } cases[] = {{"no room for page 1", 0.5}, {"room for page 1 and a little", 1.5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Form().ResetBook();
    Import(MakePdf("two.pdf", 2));
    ASSERT_EQ(Pictures(), Numbered(2));
    const QByteArray oldPicture = QByteArray::fromStdString(ReadFile(Form().FNormalPicDir.toStdString() + "/1.jpg"));
    const qint64 picture = (oldPicture.size() + 4095) / 4096 * 4096;  // what a picture takes of the disk
    Form().FModified = true;
    Form().setWindowTitle("Leafcast - old.xml");
    SetApplicationTitle("Leafcast - old.xml");
    {
      QFile fill(filler);
      ASSERT_TRUE(fill.open(QIODevice::WriteOnly));
      const QByteArray block(64 * 1024, 'x');
      while (fill.write(block) == block.size() && fill.flush()) {
      }
    }
    ASSERT_TRUE(QFile(filler).resize(QFileInfo(filler).size() / 4096 * 4096 - qint64(c.room * picture)));

    FDialogs.Log.clear();
    FDialogs.MessageAnswers.push_back(MessageAnswer::Yes);
    Import(twelve);

    ASSERT_EQ(FDialogs.Log.size(), 3u);
    const QString told = FDialogs.Log[2].Text;
    EXPECT_TRUE(told.contains(std::strerror(ENOSPC))) << told.toStdString();
    EXPECT_EQ(FDialogs.Log[2].Icon, MessageIcon::Warning);
    const int kept = Form().FStepList.StepCount();
    if (c.room < 1) {
      EXPECT_EQ(told,
                QStringLiteral("UI 96 %1 page 1 picture %2: %3")
                    .arg(QDir::toNativeSeparators(twelve), Form().FWorkDir + ".import/1.jpg", std::strerror(ENOSPC)));
      EXPECT_EQ(Pictures(), Numbered(2));
      EXPECT_EQ(ReadFile(Form().FNormalPicDir.toStdString() + "/1.jpg"), oldPicture.toStdString());
      EXPECT_TRUE(Form().FModified);
      EXPECT_EQ(Form().windowTitle().remove("[*]"), "Leafcast - old.xml");
    } else {
      ASSERT_GT(kept, 0);
      ASSERT_LT(kept, 12);
      EXPECT_EQ(told, QStringLiteral("UI 97 %1 page %2 picture %3: %4; pages 1 to %5")
                          .arg(QDir::toNativeSeparators(twelve))
                          .arg(kept + 1)
                          .arg(Form().FWorkDir + QStringLiteral(".import/%1.jpg").arg(kept + 1), std::strerror(ENOSPC))
                          .arg(kept));
      EXPECT_EQ(Pictures(), Numbered(kept));
      EXPECT_EQ(Form().lblSlide->text(), QStringLiteral("Page 1 of %1").arg(kept));
      EXPECT_EQ(Form().FCurrentStep, Form().FStepList.GetStep(0));
      EXPECT_TRUE(Form().isWindowModified());
    }
    // Nothing half-written is left for the next import to take.
    EXPECT_FALSE(QFileInfo::exists(Form().FWorkDir + ".import"));
    EXPECT_EQ(RenderersRunning(), 0);
    QFile::remove(filler);
  }
}

// Closing the progress window while the first page is still being drawn ends the import and
// leaves the book as it was, without a message.
TEST_F(ImportCommandsTest, CancellingBeforeTheFirstPageKeepsTheBook) {
  Import(MakePdf("two.pdf", 2));
  Form().FModified = true;
  ScopedEnv script("FAKE_RENDERER_SCRIPT", "hang-on-page=1");
  // Closed once the pages are counted and page 1 is asked for (the renderer never draws it).
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&closer] {
    if (TfrmProgress* progress = frmProgress();
        progress && progress->isVisible() && progress->pbImport->maximum() == 5) {
      progress->close();
      closer.stop();
    }
  });
  closer.start(10);
  FDialogs.Log.clear();
  FDialogs.MessageAnswers.push_back(MessageAnswer::Yes);
  Import(MakePdf("five.pdf", 5));
  EXPECT_EQ(Asked(), (QStringList{"Replace the book?", "open file"}));
  EXPECT_EQ(Pictures(), Numbered(2));
  EXPECT_TRUE(Form().FModified);
  EXPECT_TRUE(Form().actOpenPDF->isEnabled());
}

// Closing the progress window while the pages are counted ends the import with the book as it
// was, and the count is told to stop: its thread ends on its own, so quitting does not wait for
// it. The count here waits for its stop and then hands it to our reader, which must give up.
TEST_F(ImportCommandsTest, CancellingDuringTheCountKeepsTheBookAndEndsTheCount) {
  Import(MakePdf("two.pdf", 2));
  Form().FModified = true;
  const QString five = MakePdf("five.pdf", 5);
  // Shared with the count, which may outlive this test's frame if it is never told to stop.
  struct Seen {
    std::atomic<bool> Started{false};
    std::atomic<bool> Released{false};
    std::atomic<int> LoadError{-1};
  };
  const auto seen = std::make_shared<Seen>();
  Form().FImportPageCount = [seen](const QString& path, const std::atomic<bool>* stop) {
    seen->Started = true;
    while (!seen->Released && !(stop && *stop)) QThread::msleep(5);
    const TReaderPageCount count = ReadPdfPageCount(path, stop);
    seen->LoadError = count.LoadError;
    return count;
  };
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (seen->Started && frmProgress() && frmProgress()->isVisible()) frmProgress()->close();
  });
  closer.start(20);
  FDialogs.Log.clear();
  FDialogs.MessageAnswers.push_back(MessageAnswer::Yes);
  Import(five);
  closer.stop();

  // A generous bound on a wait, not a measurement: without the stop the count never ends.
  EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(10000));
  EXPECT_EQ(seen->LoadError, pdfreader::pdfLoadStopped);
  seen->Released = true;
  QThreadPool::globalInstance()->waitForDone();

  EXPECT_EQ(Asked(), (QStringList{"Replace the book?", "open file"}));
  EXPECT_EQ(Pictures(), Numbered(2));
  EXPECT_EQ(Form().lblSlide->text(), "Page 1 of 2");
  EXPECT_TRUE(Form().FModified);
  EXPECT_TRUE(Form().actOpenPDF->isEnabled());
  EXPECT_EQ(RenderersRunning(), 0);
}

// While the pages go in, the view shows the first page once it exists and nothing else,
// and the demo label is gone from it.
TEST_F(ImportCommandsTest, WhileThePagesGoInTheViewShowsTheFirstPageOnly) {
  InstallRenderer(REAL_RENDERER);
  const QString pdf = MakePdf("colours.pdf", 5);
  ViewWatch watch(Form());
  Import(pdf);
  ASSERT_EQ(Pictures(), Numbered(5));
  bool firstPageShown = false;
  for (const ViewWatch::Painted& painted : watch.Log) {
    if (!painted.Page.isValid()) continue;
    EXPECT_TRUE(Near(painted.Page, kColours[0])) << painted.Page.name().toStdString();
    EXPECT_FALSE(painted.Demo);
    firstPageShown = true;
  }
  EXPECT_TRUE(firstPageShown);
  EXPECT_FALSE(Form().lbdemo->isVisible());
  EXPECT_TRUE(Form().ievPreview->viewport()->updatesEnabled());
}

// A link put in place of a folder of the working folder is never followed: the import
// neither deletes nor writes what it leads to, and leaves no page there.
TEST_F(ImportCommandsTest, ALinkInTheWorkingFolderIsNeverWrittenThrough) {
  const struct {
    const char* name;
    const char* folder;  // replaced by a link, below the working folder
    bool imports;        // the link is the import's own scratch folder, made anew
  } cases[] = {
      {"page folder", "files/normalpic", false},
      {"files folder", "files", false},
      {"music folder", "files/backgroundmusic", false},
      {"the import's scratch folder", ".import", true},
  };
  const QString pdf = MakePdf("three.pdf", 3);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string elsewhere = FTemp / ("elsewhere-" + std::string(c.name));
    WriteFile(elsewhere + "/1.jpg", "someone's picture");
    WriteFile(elsewhere + "/precious.txt", "precious");
    const std::string link = WorkDir() + c.folder;
    fs::remove_all(link);
    fs::create_directory_symlink(elsewhere, link);
    FDialogs.Log.clear();

    Import(pdf);

    EXPECT_EQ(ReadFile(elsewhere + "/1.jpg"), "someone's picture");
    EXPECT_EQ(ReadFile(elsewhere + "/precious.txt"), "precious");
    EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere), fs::directory_iterator()), 2);
    if (c.imports) {
      EXPECT_EQ(Pictures(), Numbered(3));
      EXPECT_EQ(Asked(), QStringList{"open file"});
    } else {
      EXPECT_EQ(Pictures(), QStringList{});
      ASSERT_EQ(Asked().size(), 2);
      EXPECT_TRUE(Asked()[1].contains(QString::fromStdString(WorkDir()))) << Asked()[1].toStdString();
      EXPECT_TRUE(Asked()[1].contains("symbolic link")) << Asked()[1].toStdString();
      EXPECT_TRUE(fs::is_symlink(link));
      fs::remove(link);
    }
    // The next case starts on an empty book again.
    Form().ResetBook();
  }
}
