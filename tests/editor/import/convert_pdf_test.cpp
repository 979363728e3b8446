#include "editor/import/convert_pdf.h"

#include "editor/import/page_images.h"
#include "editor/jobs/progress_window.h"
#include "fake_renderer_fixture.h"
#include "pdfreader/pdf_reader_api.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QMimeData>
#include <QProgressBar>

#include <QElapsedTimer>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <limits>

namespace {

using namespace std::chrono_literals;

// A main window that takes drops, so a refused drop can be told from one it never wanted.
class MainWindow : public QMainWindow {
 public:
  MainWindow() {
    open = new QAction("Import PDF", this);
    addAction(open);
    spare = new QAction("Spare", this);
    spare->setEnabled(false);
    addAction(spare);
    setAcceptDrops(true);
    show();
  }
  QAction* open;
  QAction* spare;

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override { event->acceptProposedAction(); }
};

class ConvertPdfTest : public FakeRendererTest {
 protected:
  void TearDown() override { FreeProgressWindow(); }

  TConvertPdfContext Context(int pages, QString renderer = {}) {
    TConvertPdfContext context;
    context.NormalPicDir = OutputFolder();
    context.RendererPath = renderer.isEmpty() ? FakePath() : renderer;
    context.PageCount = [pages](const QString&, const std::atomic<bool>*) { return TReaderPageCount{pages, 0}; };
    context.MainWindow = &window_;
    context.Timeouts = {2s, 2s};
    return context;
  }

  // Runs `step` after each page, when the progress bar moves.
  void OnEachPage(std::function<void(int)> step) {
    TfrmProgress* progress = ObtainProgressWindow(&window_);
    QObject::connect(progress->pbImport, &QProgressBar::valueChanged, progress, [step](int value) {
      if (value > 0) step(value);
    });
  }

  // What the import lists after the conversion: the ".jpg" files, in page order.
  QStringList PagePictures() const {
    QStringList names;
    for (const QString& path : ListPageImages(OutputFolder())) names << QFileInfo(path).fileName();
    return names;
  }

  static QStringList Numbered(int count) {
    QStringList names;
    for (int i = 1; i <= count; ++i) names << QStringLiteral("%1.jpg").arg(i);
    return names;
  }

  MainWindow window_;
};

TEST_F(ConvertPdfTest, EveryPageBecomesAPictureInPageOrder) {
  QList<int> progress;
  OnEachPage([&](int value) { progress << value; });
  ConvertPdf(PdfPath(), Context(12));
  EXPECT_EQ(PagePictures(), Numbered(12));
  EXPECT_EQ(progress, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  EXPECT_EQ(frmProgress(), nullptr);
}

// A close seen after page 3 of 10 still lets page 4 through, then ends the job; the hidden
// window is kept and serves the next conversion.
TEST_F(ConvertPdfTest, ClosingTheProgressWindowCancels) {
  TfrmProgress* seen = nullptr;
  OnEachPage([&](int value) {
    seen = frmProgress();
    if (value == 3) frmProgress()->close();
  });
  ConvertPdf(PdfPath(), Context(10));
  EXPECT_EQ(PagePictures(), Numbered(4));
  ASSERT_NE(frmProgress(), nullptr);
  EXPECT_FALSE(frmProgress()->isVisible());
  EXPECT_EQ(frmProgress()->lblCaption->text(), "page 3 of 10");
  EXPECT_EQ(Messages().mid(Messages().size() - 3),
            (QStringList{"sent 3236 w=4 l=0", "sent 3238 w=0 l=0", "posted 3246 w=0 l=0"}));

  TfrmProgress* first = frmProgress();
  NewFolder();
  ConvertPdf(PdfPath(), Context(2));
  EXPECT_EQ(seen, first);
  EXPECT_EQ(PagePictures(), Numbered(2));
  EXPECT_EQ(frmProgress(), nullptr);
}

// The program's end closes the progress window between two pages too; it lets no further page
// through, so a renderer that hangs on the next page cannot hold the end until its time is up.
TEST_F(ConvertPdfTest, TheProgramsEndLetsNoFurtherPageThrough) {
  Script("hang-on-page=4");
  bool ending = false;
  OnEachPage([&](int value) {
    if (value == 3) {
      ending = true;
      frmProgress()->close();
    }
  });
  TConvertPdfContext context = Context(10);
  context.Timeouts.Request = std::chrono::minutes(2);
  context.Stopped = [&ending] { return ending; };
  const TConvertResult result = ConvertPdf(PdfPath(), context);
  EXPECT_TRUE(result.Cancelled);
  EXPECT_EQ(result.Failure, TImportFailure::None);
  EXPECT_EQ(result.Written, 3);
  EXPECT_EQ(PagePictures(), Numbered(3));
}

// The page count comes from the file; a count no file really has costs no memory and the
// user can still stop the job.
TEST_F(ConvertPdfTest, AbsurdPageCountCanBeCancelled) {
  OnEachPage([](int value) {
    if (value == 2) frmProgress()->close();
  });
  ConvertPdf(PdfPath(), Context(std::numeric_limits<int>::max()));
  EXPECT_EQ(PagePictures(), Numbered(3));
}

// A file the reader cannot count is refused for the reader's reason, with no renderer started,
// where that reason holds for any reader. Otherwise (no page found, damage, a method the reader
// does not decode, a password it asks) the renderer is asked: its count decides how many pages are drawn, and
// without one the file is refused for the reader's reason.
TEST_F(ConvertPdfTest, FilesTheReaderCannotCountAreRefusedOrCountedByTheRenderer) {
  struct Case {
    const char* name;
    TReaderPageCount count;
    QString script;
    TImportFailure failure;
    int written;
    bool started;  // the renderer
  };
  const TReaderPageCount noPages{0, pdfreader::pdfLoadOk};
  const TReaderPageCount encryption{1, pdfreader::pdfLoadUnsupportedEncryption};
  const TReaderPageCount damaged{1, pdfreader::pdfLoadDamaged};
  const TReaderPageCount password{1, pdfreader::pdfLoadPasswordNeeded};
  const TReaderPageCount unknown{1, 99};
  const Case cases[] = {
      {"not a pdf", {1, pdfreader::pdfLoadNotPdf}, "pages=3", TImportFailure::NotPdf, 0, false},
      {"too large", {1, pdfreader::pdfLoadTooLarge}, "pages=3", TImportFailure::TooLarge, 0, false},
      {"no file", {1, pdfreader::pdfLoadNoFile}, "pages=3", TImportFailure::NoFile, 0, false},
      {"no pages, the renderer counts 2", noPages, "pages=2", TImportFailure::None, 2, true},
      {"encryption, the renderer counts 3", encryption, "pages=3", TImportFailure::None, 3, true},
      {"password, the renderer counts 3", password, "pages=3", TImportFailure::None, 3, true},
      {"damaged, the renderer counts 1", damaged, "pages=1", TImportFailure::None, 1, true},
      {"unknown reason, the renderer counts 2", unknown, "pages=2", TImportFailure::None, 2, true},
      {"no pages, the renderer does not tell", noPages, "", TImportFailure::NoPages, 0, true},
      {"encryption, the renderer does not tell", encryption, "", TImportFailure::UnsupportedEncryption, 0, true},
      {"damaged, the renderer does not tell", damaged, "", TImportFailure::Damaged, 0, true},
      {"unknown reason, the renderer does not tell", unknown, "", TImportFailure::Damaged, 0, true},
      {"damaged, the renderer refuses the file", damaged, "refuse-job", TImportFailure::Damaged, 0, true},
      {"encryption, the renderer refuses the file", encryption, "refuse-job,pages=3",
       TImportFailure::UnsupportedEncryption, 0, true},
      {"password, the renderer refuses the file", password, "refuse-job,pages=3", TImportFailure::PasswordNeeded, 0,
       true},
      // Not a word on the file: no renderer could be asked.
      {"no pages, the renderer does not start", noPages, "exit-at-start", TImportFailure::RendererNotStarted, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewFolder();
    Script(c.script);
    TConvertPdfContext context = Context(0);
    context.PageCount = [count = c.count](const QString&, const std::atomic<bool>*) { return count; };
    bool firstPage = false;
    context.FirstPageWritten = [&] { firstPage = true; };
    const TConvertResult result = ConvertPdf(PdfPath(), context);
    EXPECT_EQ(result.Failure, c.failure);
    EXPECT_EQ(result.Written, c.written);
    EXPECT_EQ(PagePictures(), Numbered(c.written));
    EXPECT_EQ(firstPage, c.written > 0);
    // A whole import of the renderer's pages: nothing short of the file's pages to tell.
    EXPECT_EQ(result.FilePages, c.written);
    EXPECT_EQ(!Arguments().isEmpty(), c.started);
    EXPECT_TRUE(!frmProgress() || !frmProgress()->isVisible());
  }
}

TEST_F(ConvertPdfTest, BlankPathDoesNothing) {
  ConvertPdf(" \t", Context(3));
  EXPECT_TRUE(Arguments().isEmpty());
  EXPECT_EQ(frmProgress(), nullptr);
}

// The renderer draws the pages, so its count of the document decides how many are asked for:
// page N is always the renderer's page N, and a count below the reader's is told in the result.
TEST_F(ConvertPdfTest, TheRenderersPageCountDecides) {
  struct Case {
    const char* name;
    QString script;
    int reader;
    int written;
  };
  const Case cases[] = {
      {"the renderer does not tell", "", 5, 5},
      {"both agree", "pages=5", 5, 5},
      {"the renderer draws fewer", "pages=3", 5, 3},
      {"the renderer draws more", "pages=6", 4, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewFolder();
    Script(c.script);
    const TConvertResult result = ConvertPdf(PdfPath(), Context(c.reader));
    EXPECT_EQ(result.Failure, TImportFailure::None);
    EXPECT_FALSE(result.Cancelled);
    EXPECT_EQ(result.Written, c.written);
    EXPECT_EQ(result.FilePages, c.reader);
    EXPECT_EQ(PagePictures(), Numbered(c.written));
    // Asked right after the start of the job, before any page.
    const QStringList messages = Messages();
    const qsizetype start = messages.indexOf("sent 3235 w=0 l=0");
    ASSERT_GE(start, 0);
    ASSERT_LT(start + 2, messages.size());
    EXPECT_EQ(messages[start + 1], "sent 3237 w=0 l=0");
    EXPECT_EQ(messages[start + 2], "sent 3236 w=1 l=0");
    EXPECT_FALSE(messages.contains(QStringLiteral("sent 3236 w=%1 l=0").arg(c.written + 1)));
  }
}

// Whatever goes wrong with the renderer, the conversion ends with the pages written so far and
// says where it stopped and why; no progress window is left on screen and no renderer running.
TEST_F(ConvertPdfTest, RendererTroubleIsTold) {
  struct Case {
    const char* name;
    QString script;
    bool missing;
    TImportFailure failure;
    int page;
    int pages;
  };
  const Case cases[] = {
      {"missing", "", true, TImportFailure::RendererNotStarted, 0, 0},
      {"never ready", "report=5", false, TImportFailure::RendererNotStarted, 0, 0},
      {"refuses the document", "refuse-job", false, TImportFailure::RendererCannotOpen, 0, 0},
      {"refuses page 1", "refuse-page=1", false, TImportFailure::PageFailed, 1, 0},
      {"refuses page 3", "refuse-page=3", false, TImportFailure::PageFailed, 3, 2},
      {"dies on page 2", "die-on-page=2", false, TImportFailure::PageFailed, 2, 1},
      {"not ready after page 2", "state0-on-page=2", false, TImportFailure::PageFailed, 3, 2},
      {"hangs on page 2", "hang-on-page=2", false, TImportFailure::PageTimedOut, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewFolder();
    Script(c.script);
    TConvertPdfContext context = Context(5, c.missing ? QDir(OutputFolder()).filePath("none/renderer") : QString());
    int firstPageCalls = 0;
    context.FirstPageWritten = [&] {
      ++firstPageCalls;
      // Called once page 1 is there, before page 2 is asked for.
      EXPECT_EQ(PagePictures(), Numbered(1));
      EXPECT_EQ(Messages().last(), "sent 3236 w=1 l=0");
    };
    TConvertResult result;
    ASSERT_NO_THROW(result = ConvertPdf(PdfPath(), context));
    EXPECT_EQ(result.Failure, c.failure);
    EXPECT_EQ(result.Page, c.page);
    EXPECT_EQ(result.Written, c.pages);
    EXPECT_EQ(firstPageCalls, c.pages > 0 ? 1 : 0);
    EXPECT_EQ(PagePictures(), Numbered(c.pages));
    EXPECT_TRUE(!frmProgress() || !frmProgress()->isVisible());
    if (!c.missing) {
      EXPECT_TRUE(Reaped(FakePid()));
    }
  }
}

// While the renderer draws a slow page and while the pages are counted, the window's events go
// on (its timers fire, it repaints), and a close of the progress window ends the job at once,
// however long the page would still take.
TEST_F(ConvertPdfTest, ClosingTheProgressWindowDuringASlowStepEndsTheJobAtOnce) {
  enum class Step { Count, Page1, Page2 };
  for (const Step step : {Step::Count, Step::Page1, Step::Page2}) {
    SCOPED_TRACE(static_cast<int>(step));
    NewFolder();
    Script(step == Step::Page1 ? "hang-on-page=1" : "hang-on-page=2");
    TConvertPdfContext context = Context(5);
    context.Timeouts.Request = std::chrono::minutes(2);
    // The count would go on until the round ends, unless it is told to stop.
    std::atomic<bool> countEnds{step != Step::Count};
    std::atomic<bool> countStopped{false};
    QThread* countThread = nullptr;
    context.PageCount = [&](const QString&, const std::atomic<bool>* stop) {
      countThread = QThread::currentThread();
      while (!countEnds && !(stop && *stop)) QThread::msleep(5);
      countStopped = stop && *stop;
      return TReaderPageCount{5, 0};
    };
    bool firstPage = false;
    context.FirstPageWritten = [&] { firstPage = true; };

    // Ticks only while the event loop runs; after some of them the user closes the window.
    int ticks = 0;
    QElapsedTimer sinceClose;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
      if (++ticks == 10 && frmProgress()) {
        sinceClose.start();
        frmProgress()->close();
      }
    });
    ticker.start(20);
    const TConvertResult result = ConvertPdf(PdfPath(), context);
    const qint64 afterClose = sinceClose.isValid() ? sinceClose.elapsed() : -1;
    // The count given up on was told to stop: its thread ends without the round's help
    // (a generous bound on a wait, not a measurement).
    EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(10000));
    EXPECT_EQ(countStopped, step == Step::Count);
    countEnds = true;
    QThreadPool::globalInstance()->waitForDone();
    ticker.stop();

    EXPECT_TRUE(result.Cancelled);
    EXPECT_EQ(result.Failure, TImportFailure::None);
    ASSERT_GE(afterClose, 0);
    EXPECT_LT(afterClose, 1500);  // a behaviour bound, not a measurement: the page alone takes an hour
    EXPECT_EQ(result.Written, step == Step::Page2 ? 1 : 0);
    EXPECT_EQ(firstPage, step == Step::Page2);
    EXPECT_EQ(PagePictures(), Numbered(step == Step::Page2 ? 1 : 0));
    if (step == Step::Count) {
      EXPECT_NE(countThread, QThread::currentThread());
      EXPECT_TRUE(Arguments().isEmpty());
    } else {
      EXPECT_TRUE(Reaped(FakePid()));
    }
    EXPECT_TRUE(!frmProgress() || !frmProgress()->isVisible());
  }
}

// Pictures of an earlier conversion that failed do not become pages of this one; files that
// are no page pictures are left alone.
TEST_F(ConvertPdfTest, LeftoverPicturesAreNotTakenForNewPages) {
  for (const char* name : {"5.jpg", "12.JPG", "old.jpg", "notes.txt"}) {
    QFile file(QDir(OutputFolder()).filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  ConvertPdf(PdfPath(), Context(2));
  EXPECT_EQ(PagePictures(), Numbered(2));
  EXPECT_TRUE(QFile::exists(QDir(OutputFolder()).filePath("old.jpg")));
  EXPECT_TRUE(QFile::exists(QDir(OutputFolder()).filePath("notes.txt")));
}

// Handling events between pages must not let the user start another import, drop a file or
// close the window under the running one; afterwards all works as before.
TEST_F(ConvertPdfTest, CommandsAreBlockedWhileConverting) {
  auto dropTaken = [this] {
    QMimeData data;
    data.setText("x");
    QDragEnterEvent event(QPoint(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    event.setAccepted(false);
    QCoreApplication::sendEvent(&window_, &event);
    return event.isAccepted();
  };
  int checked = 0;
  OnEachPage([&](int) {
    EXPECT_FALSE(window_.open->isEnabled());
    EXPECT_FALSE(dropTaken());
    EXPECT_FALSE(window_.close());
    EXPECT_TRUE(window_.isVisible());
    // The window's own updates (a page chosen in the list, the book replaced) do not open
    // the commands before the conversion ends; they decide how the commands end up.
    window_.spare->setEnabled(true);
    EXPECT_FALSE(window_.spare->isEnabled());
    ++checked;
  });
  ConvertPdf(PdfPath(), Context(2));
  EXPECT_EQ(checked, 2);
  EXPECT_TRUE(window_.open->isEnabled());
  EXPECT_TRUE(window_.spare->isEnabled());
  EXPECT_TRUE(dropTaken());
  EXPECT_TRUE(window_.close());
}

}  // namespace
