#include "book_fixture.h"
#include "viewer_harness.h"

#include "editor/publish/embed_code.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace {

// A page of the reader's own with the book in it: some text, the book (through the editor's
// embed code, or book.html in a frame), more text; tall enough to scroll both ways.
QUrl WriteHostPage(const BookFixture& book, bool framed) {
  const QByteArray bookPart = framed ? QByteArray(
                                           "<iframe id=\"Presente\" src=\"book.html#page=3\" title=\"Book\" "
                                           "style=\"display:block;width:100%;height:600px;border:0\"></iframe>")
                                     : EmbedCode().toUtf8();
  QFile page(book.folder() + "/article.html");
  if (!page.open(QIODevice::WriteOnly)) return {};
  page.write(
      "<!DOCTYPE html><html><body style=\"margin:0\"><h1>An article</h1>"
      "<p id=\"before\" style=\"height:700px;margin:0\">Text before the book</p>\n" +
      bookPart + "\n<p style=\"height:1500px\">Text after the book</p></body></html>\n");
  return QUrl::fromLocalFile(book.folder() + "/article.html");
}

enum class Focus { HostText, Page, BookButton };

struct KeyCase {
  Qt::Key key;
  const char* name;
  // The host's scroll afterwards against before it: -1 less, 0 the same, 1 more.
  int hostScroll;
  int page;  // the page read afterwards (the book lies on page 5 before)
  bool playing;
};

struct FocusRow {
  Focus focus;
  const char* name;
  std::vector<KeyCase> keys;
};

int Sign(int value) { return (value > 0) - (value < 0); }

// The embed code in a host page: the keys are the book's only while the focus is in the
// book; with the focus on the host's text they scroll the host and leave the book alone.
TEST(BookInAHostPage, KeysBelongToTheBookOnlyWhileTheFocusIsInIt) {
  BookFixture book(NumberedBook(12, false));
  const QUrl url = WriteHostPage(book, false);
  ASSERT_FALSE(url.isEmpty());
  ViewerHarness viewer(QSize(1280, 900));
  ASSERT_TRUE(viewer.LoadUrl(url));
  ASSERT_TRUE(viewer.WaitFor("window.LeafcastViewer && LeafcastViewer.state && LeafcastViewer.state().ready"));

  const std::vector<FocusRow> rows = {
      {Focus::HostText,
       "host text",
       {{Qt::Key_PageDown, "PageDown", 1, 5, false},
        {Qt::Key_PageUp, "PageUp", -1, 5, false},
        {Qt::Key_Space, "Space", 1, 5, false},
        {Qt::Key_Home, "Home", -1, 5, false},
        {Qt::Key_End, "End", 1, 5, false},
        {Qt::Key_Right, "ArrowRight", 0, 5, false}}},
      {Focus::Page,
       "the page",
       {{Qt::Key_PageDown, "PageDown", 0, 6, false},
        {Qt::Key_PageUp, "PageUp", 0, 4, false},
        {Qt::Key_Space, "Space", 0, 5, true},
        {Qt::Key_Home, "Home", 0, 1, false},
        {Qt::Key_End, "End", 0, 12, false},
        {Qt::Key_Right, "ArrowRight", 0, 6, false}}},
      // Space presses the focused button (Next page); the other keys are the book's.
      {Focus::BookButton,
       "a book button",
       {{Qt::Key_PageDown, "PageDown", 0, 6, false},
        {Qt::Key_PageUp, "PageUp", 0, 4, false},
        {Qt::Key_Space, "Space", 0, 6, false},
        {Qt::Key_Home, "Home", 0, 1, false},
        {Qt::Key_End, "End", 0, 12, false},
        {Qt::Key_Right, "ArrowRight", 0, 6, false}}},
  };
  for (const FocusRow& row : rows) {
    for (const KeyCase& c : row.keys) {
      const std::string cell = std::string(c.name) + " with the focus on " + row.name;
      viewer.Eval("LeafcastViewer.pause(); LeafcastViewer.goTo(5)");
      ASSERT_TRUE(viewer.WaitFor("LeafcastViewer.state().page === 5 && !LeafcastViewer.state().transitioning")) << cell;
      viewer.Eval(
          "document.activeElement && document.activeElement.blur(); "
          "window.scrollTo(0, document.getElementById('Presente').offsetTop - 240)");
      viewer.WaitForFrames();  // the press goes where the page is drawn now
      switch (row.focus) {
        case Focus::HostText: {
          const QVariantList at = viewer
                                      .Eval(
                                          "(function(){var r=document.getElementById('before').getBoundingClientRect();"
                                          "return [r.left + 200, r.bottom - 60];})()")
                                      .toList();
          viewer.ClickAt(QPoint(at[0].toInt(), at[1].toInt()));
          break;
        }
        case Focus::Page: {
          const QVariantMap box = viewer.Eval("LeafcastViewer.pageBox()").toMap();
          viewer.ClickAt(
              QPoint(box["left"].toInt() + box["width"].toInt() / 2, box["top"].toInt() + box["height"].toInt() / 2));
          break;
        }
        case Focus::BookButton:
          viewer.Eval("document.querySelector('.lcv-bar button[aria-label=\"Next page\"]').focus()");
          break;
      }
      ASSERT_EQ(viewer.Eval("LeafcastViewer.state().page").toInt(), 5)
          << cell << ": the focusing press turned the page";
      const int scrollBefore = viewer.Eval("window.scrollY").toInt();
      // Once the page has seen the key's release, what the key does has begun.
      viewer.Key(c.key);
      viewer.WaitFor("!LeafcastViewer.state().transitioning");
      EXPECT_EQ(Sign(viewer.Eval("window.scrollY").toInt() - scrollBefore), c.hostScroll) << cell;
      EXPECT_EQ(viewer.Eval("LeafcastViewer.state().page").toInt(), c.page) << cell;
      EXPECT_EQ(viewer.Eval("LeafcastViewer.state().playing").toBool(), c.playing) << cell;
      if (row.focus == Focus::HostText && c.key == Qt::Key_Right)
        SaveScreenshot(viewer.Grab(), "host_keys_text_arrowright");
      if (row.focus == Focus::Page && c.key == Qt::Key_PageDown)
        SaveScreenshot(viewer.Grab(), "host_keys_page_pagedown");
    }
  }
  EXPECT_TRUE(viewer.Errors().isEmpty()) << viewer.Errors().join("\n").toStdString();
}

// The same table in a second engine: headless Firefox ESR, driven by real key and mouse
// input over its Marionette socket (tests/viewer/firefox/host_keys_check.py).
TEST(BookInAHostPage, KeysBelongToTheBookOnlyWhileTheFocusIsInItInFirefox) {
  if (QStandardPaths::findExecutable("firefox-esr").isEmpty() || QStandardPaths::findExecutable("python3").isEmpty()) {
    GTEST_SKIP() << "firefox-esr or python3 is not installed";
  }
  BookFixture book(NumberedBook(12, false));
  const QUrl url = WriteHostPage(book, false);
  ASSERT_FALSE(url.isEmpty());
  QTemporaryDir shots;
  const QString dir = qEnvironmentVariable("LEAFCAST_SCREENSHOT_DIR", shots.path());
  QProcess check;
  check.setProcessChannelMode(QProcess::MergedChannels);
  check.start("python3",
              {QStringLiteral(LEAFCAST_SOURCE_DIR "/tests/viewer/firefox/host_keys_check.py"), url.toLocalFile(), dir});
  ASSERT_TRUE(check.waitForFinished(240000));
  const QString output = QString::fromUtf8(check.readAll());
  EXPECT_EQ(check.exitCode(), 0) << output.toStdString();
  EXPECT_TRUE(output.contains("all 18 cells as expected")) << output.toStdString();
}

// book.html in a frame of the host: the pages read take no entries of the history the frame
// shares with its host, so the host's back button leaves the host in one step.
TEST(BookInAHostPage, InAFrameTheHostsBackButtonLeavesTheHostInOneStep) {
  BookFixture book(NumberedBook(12, false));
  const QUrl url = WriteHostPage(book, true);
  QFile before(book.folder() + "/before.html");
  ASSERT_TRUE(before.open(QIODevice::WriteOnly));
  before.write("<!DOCTYPE html><html><body><p>The page the reader came from</p></body></html>\n");
  before.close();
  ViewerHarness viewer(QSize(1280, 900));
  ASSERT_TRUE(viewer.LoadUrl(QUrl::fromLocalFile(book.folder() + "/before.html")));
  ASSERT_TRUE(viewer.LoadUrl(url));
  const QString frame = "document.getElementById('Presente').contentWindow.";
  ASSERT_TRUE(viewer.WaitFor(frame + "LeafcastViewer.state().ready"));
  viewer.Eval(frame + "LeafcastViewer.pause()");
  const int entries = viewer.Eval("history.length").toInt();
  // Turns, a jump by the slide list and the last page by key: each a page the reader asked for.
  for (const QString& step :
       {QString("LeafcastViewer.next()"), QString("LeafcastViewer.next()"),
        QString("document.querySelectorAll('.lcv-slide-button')[8].click()"),
        QString("document.body.dispatchEvent(new KeyboardEvent('keydown', {key: 'End', bubbles: true}))")}) {
    viewer.Eval(frame + "eval(" + QString::fromUtf8(QByteArray("\"") + step.toUtf8().replace('"', "\\\"") + "\"") +
                ")");
    ASSERT_TRUE(viewer.WaitFor("!" + frame + "LeafcastViewer.state().transitioning && " + frame +
                               "location.hash === '#page=' + " + frame + "LeafcastViewer.state().page"));
  }
  EXPECT_EQ(viewer.Eval(frame + "LeafcastViewer.state().page").toInt(), 12);
  EXPECT_EQ(viewer.Eval(frame + "location.hash").toString(), "#page=12");
  EXPECT_EQ(viewer.Eval("history.length").toInt(), entries);
  viewer.Eval("history.back()");
  EXPECT_TRUE(viewer.WaitFor("/before\\.html$/.test(location.href)"))
      << "after one step back: " << viewer.Eval("location.href").toString().toStdString();
  EXPECT_TRUE(viewer.Errors().isEmpty()) << viewer.Errors().join("\n").toStdString();
}

}  // namespace
