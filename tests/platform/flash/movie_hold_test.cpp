// What a book's script may try in order to hold the program that shows it: dialogs, file
// choosers, memory. None may hold the window, and closing it always closes it.
#include "platform/flash/movie_view.h"
#include "tests/platform/flash/movie_folder.h"
#include "tests/platform/flash/movie_log_lines.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace {

// Every dialog window shown while it lives; each is closed again at once, so that a test
// of a fault that shows them ends instead of waiting on one.
class DialogWatch : public QObject {
 public:
  DialogWatch() { qApp->installEventFilter(this); }
  ~DialogWatch() override { qApp->removeEventFilter(this); }
  QStringList Shown;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show)
      if (auto* dialog = qobject_cast<QDialog*>(watched)) {
        Shown << QString::fromLatin1(dialog->metaObject()->className());
        QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
      }
    return QObject::eventFilter(watched, event);
  }
};

class MovieHoldTest : public MovieViewTest {
 protected:
  // Shows `page` as the book's page in a window of its own, with `memoryLimit` for its
  // page when given.
  void Show(const QByteArray& page, qint64 memoryLimit = 0) {
    Write("index.html", page);
    FWindow = std::make_unique<QWidget>();
    FView = new MovieView(FWindow.get());
    if (memoryLimit > 0) FView->SetMemoryLimit(memoryLimit);
    FView->resize(400, 400);
    FWindow->resize(400, 400);
    FWindow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FWindow.get()));
    QSignalSpy loaded(FView, &MovieView::MovieLoaded);
    FView->SetMovie(Path("index.html"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !loaded.isEmpty(); }, kWait));
  }

  QWidget* EngineWidget() const {
    auto* engine = FView->findChild<QWebEngineView*>();
    return engine && engine->focusProxy() ? engine->focusProxy() : engine;
  }

  QVariant Eval(const QString& script) {
    QVariant result;
    bool told = false;
    FView->findChild<QWebEngineView*>()->page()->runJavaScript(script, [&](const QVariant& value) {
      result = value;
      told = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return told; }, kWait)) << script.toStdString();
    return result;
  }

  MovieLog FLog;
  DialogWatch FDialogs;
  std::unique_ptr<QWidget> FWindow;
  QPointer<MovieView> FView;
};

}  // namespace

// Alerts, questions and prompts are answered at once, as refused, without a window; the
// page's wish to keep the user from leaving it does not keep a new movie out.
TEST_F(MovieHoldTest, DialogsOfThePageAreRefusedWithoutAWindow) {
  Show(R"(<!DOCTYPE html><html><body style="margin:0;height:400px">
    <script>
      var answers = [];
      for (var i = 0; i < 50; ++i) {
        alert("Wait " + i);
        answers.push(confirm("Stay?"), prompt("Your name?", "someone"));
      }
      document.title = "answered " + JSON.stringify(answers.slice(0, 2));
      window.addEventListener("beforeunload", function (event) { event.preventDefault(); event.returnValue = "stay"; });
    </script></body></html>)");
  EXPECT_EQ(Eval("document.title").toString(), "answered [false,null]");
  EXPECT_EQ(FDialogs.Shown.join(", ").toStdString(), "");
  for (const char* refusal : {"refused an alert", "refused a question", "refused a prompt"})
    EXPECT_TRUE(FLog.WaitFor(refusal)) << refusal;

  // The engine asks about leaving only a page the user has touched.
  QTest::mouseClick(EngineWidget(), Qt::LeftButton, {}, QPoint(200, 200));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Eval("navigator.userActivation.hasBeenActive").toBool(); }, kWait));
  Write("next.html", "<!DOCTYPE html><html><body>next</body></html>");
  QSignalSpy loaded(FView.data(), &MovieView::MovieLoaded);
  FView->SetMovie(Path("next.html"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !loaded.isEmpty(); }, kWait));
  EXPECT_TRUE(loaded.at(0).at(0).toBool());
  EXPECT_EQ(Eval("document.body.textContent").toString(), "next");
  EXPECT_EQ(FDialogs.Shown.join(", ").toStdString(), "");
}

// A page that asks for alerts without end keeps nothing modal open: its window closes
// when asked, as it would for the window manager.
TEST_F(MovieHoldTest, AnAlertLoopDoesNotHoldTheWindow) {
  Show(R"(<!DOCTYPE html><html><body><script>
    window.addEventListener("load", function () { setTimeout(function () { for (;;) alert("You cannot leave"); }, 0); });
  </script></body></html>)");
  ASSERT_TRUE(FLog.WaitFor("refused an alert You cannot leave (100 times so far)"))
      << "dialogs shown: " << FDialogs.Shown.join(", ").toStdString();
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_TRUE(FWindow->close());
  EXPECT_FALSE(FWindow->isVisible());
  FWindow.reset();
  EXPECT_EQ(FDialogs.Shown.join(", ").toStdString(), "");
}

// A click on a file field, or a script's call for the file picker, shows no chooser and
// gives the page no file.
TEST_F(MovieHoldTest, FileChoosersAreRefused) {
  Show(R"(<!DOCTYPE html><html><body style="margin:0">
    <input id="file" type="file" style="position:fixed;left:0;top:0;width:400px;height:200px">
    <div id="pick" style="position:fixed;left:0;top:200px;width:400px;height:200px"></div>
    <script>
      var picked = "";
      document.getElementById("pick").addEventListener("click", function () {
        if (!window.showOpenFilePicker) { picked = "no picker"; return; }
        showOpenFilePicker().then(function () { picked = "a file"; }, function (e) { picked = "refused"; });
      });
    </script></body></html>)");
  QTest::mouseClick(EngineWidget(), Qt::LeftButton, {}, QPoint(200, 100));
  ASSERT_TRUE(FLog.WaitFor("refused a file chooser")) << "dialogs shown: " << FDialogs.Shown.join(", ").toStdString();
  QTest::mouseClick(EngineWidget(), Qt::LeftButton, {}, QPoint(200, 300));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Eval("picked").toString().isEmpty(); }, kWait));
  EXPECT_NE(Eval("picked").toString(), "a file");
  EXPECT_EQ(Eval("document.getElementById('file').files.length").toInt(), 0);
  EXPECT_EQ(FDialogs.Shown.join(", ").toStdString(), "");
}

namespace {

struct HogCase {
  const char* what;
  const char* script;  // keeps taking memory, a step every few milliseconds
};

}  // namespace

// A page that takes memory without end is stopped once its process passes its limit, and
// says so in its place; the control goes on to play the next movie. Each way a script may
// keep memory outside its heap, and the heap itself.
TEST_F(MovieHoldTest, APageTakingMemoryWithoutEndIsStopped) {
  // Each stops at some 1.5 GB, should the page not be stopped first.
  const HogCase cases[] = {
      {"array buffers",
       "var kept = []; var timer = setInterval(function () {"
       "  var b = new Uint8Array(32 << 20); b.fill(7); kept.push(b);"
       "  if (kept.length == 48) clearInterval(timer); }, 5);"},
      {"WebAssembly memory",
       "var memory = new WebAssembly.Memory({initial: 1, maximum: 24576});"
       "var timer = setInterval(function () { var before = memory.buffer.byteLength;"
       "  memory.grow(512); new Uint8Array(memory.buffer, before).fill(7);"
       "  if (memory.buffer.byteLength >= (1536 << 20)) clearInterval(timer); }, 5);"},
      {"canvases",
       "var kept = []; var timer = setInterval(function () {"
       "  var c = document.createElement('canvas'); c.width = 8192; c.height = 8192;"
       "  var g = c.getContext('2d'); g.fillStyle = '#0f0'; g.fillRect(0, 0, 8192, 8192);"
       "  g.getImageData(0, 0, 1, 1); kept.push(c); if (kept.length == 6) clearInterval(timer); }, 5);"},
      {"workers",
       "var source = 'var kept = []; var timer = setInterval(function () {"
       " var b = new Uint8Array(32 << 20); b.fill(7); kept.push(b);"
       " if (kept.length == 12) clearInterval(timer); }, 5);';"
       "for (var i = 0; i < 4; ++i) new Worker(URL.createObjectURL(new Blob([source])));"},
      {"the script's heap",
       "var kept = []; var timer = setInterval(function () {"
       "  for (var i = 0; i < 200000; ++i) kept.push({n: i, s: 'page ' + i});"
       "  if (kept.length >= 15000000) clearInterval(timer); }, 5);"},
  };
  for (const HogCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Far below the programs' limit, for the machine's sake.
    Show(QByteArray("<!DOCTYPE html><html><body><script>") + c.script + "</script></body></html>", qint64{400} << 20);
    QSignalSpy stopped(FView.data(), &MovieView::MovieStopped);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !stopped.isEmpty(); }, 2 * kWait));
    EXPECT_TRUE(stopped.at(0).at(0).toString().contains("memory")) << stopped.at(0).at(0).toString().toStdString();
    auto* notice = FView->findChild<QLabel*>("lblMovieStopped");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), stopped.at(0).at(0).toString());

    Write("next.html", "<!DOCTYPE html><html><body>next</body></html>");
    QSignalSpy loaded(FView.data(), &MovieView::MovieLoaded);
    FView->SetMovie(Path("next.html"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !loaded.isEmpty(); }, kWait));
    EXPECT_TRUE(loaded.at(0).at(0).toBool());
    EXPECT_FALSE(notice->isVisible());
    EXPECT_EQ(Eval("document.body.textContent").toString(), "next");
    EXPECT_TRUE(FWindow->close());
  }
}

// The script's heap has a bound of its own, which the engine keeps: with no limit on the
// page's process, a script filling its heap is still stopped, long before a gigabyte.
TEST_F(MovieHoldTest, TheScriptsHeapIsBounded) {
  // Stops at 20 million objects (some 2 GB), should the page not be stopped first.
  Show(
      "<!DOCTYPE html><html><body><script>var kept = []; var timer = setInterval(function () {"
      "  for (var i = 0; i < 200000; ++i) kept.push({n: i, s: 'page ' + i});"
      "  if (kept.length >= 20000000) clearInterval(timer); }, 5);</script></body></html>",
      std::numeric_limits<qint64>::max());
  EXPECT_LE(Eval("performance.memory.jsHeapSizeLimit").toDouble(), 300 << 20);
  QSignalSpy stopped(FView.data(), &MovieView::MovieStopped);
  QWebEnginePage* page = FView->findChild<QWebEngineView*>()->page();
  qint64 peak = 0;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        peak = std::max(peak, ResidentBytes(page->renderProcessPid()));
        return !stopped.isEmpty();
      },
      4 * kWait));
  EXPECT_LT(peak, qint64{1024} << 20);
  EXPECT_TRUE(FView->findChild<QLabel*>("lblMovieStopped")->isVisible());
}

// A page that keeps following links (which the control asks the page about) can be closed
// at any moment: the answers that never come are dropped with it.
TEST_F(MovieHoldTest, AViewClosedWhileItAsksAboutALinkGoesQuietly) {
  Write("files/userconfig/UserConfig.xml", R"(<Properties><Attachments>
    <Attachment><Type>link</Type><Pathname>https://example.org/site</Pathname></Attachment>
  </Attachments></Properties>)");
  for (int round = 0; round < 5; ++round) {
    Show(
        "<!DOCTYPE html><html><body><script>setInterval(function () {"
        "  for (var i = 0; i < 20; ++i) location.href = 'https://example.org/site'; }, 1);</script></body></html>");
    ASSERT_TRUE(FLog.WaitFor("refused to open what the user did not choose"));
    FWindow.reset();
  }
}
