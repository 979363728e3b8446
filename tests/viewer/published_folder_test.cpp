#include "book_fixture.h"
#include "local_http_server.h"
#include "viewer_harness.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

enum class Opened { FileWithoutLocalReads, FileWithLocalReads, OverHttp, OverHttpWithoutXml };

class PublishedFolderTest : public ::testing::TestWithParam<Opened> {};

// A published HTML folder opened the ways a reader opens it: double-clicked from disk in a
// browser that refuses script reads of local files (so the viewer falls back to
// UserConfig.js), from disk where reads are allowed, and from a web server.
TEST_P(PublishedFolderTest, ShowsPageOneAndThePageCount) {
  BookFixture book(ThreePageBook());
  ViewerHarness viewer;
  LocalHttpServer server(book.folder());
  ASSERT_TRUE(server.listening());
  QUrl url = QUrl::fromLocalFile(book.htmlPath());
  switch (GetParam()) {
    case Opened::FileWithoutLocalReads:
      viewer.RefuseLocalFileReads();
      break;
    case Opened::FileWithLocalReads:
      // Without the fallback file only the XML can have been read.
      QFile::remove(book.folder() + "/files/userconfig/UserConfig.js");
      break;
    case Opened::OverHttpWithoutXml:
      QFile::remove(book.folder() + "/files/userconfig/UserConfig.xml");
      url = server.url("book.html");
      break;
    case Opened::OverHttp:
      QFile::remove(book.folder() + "/files/userconfig/UserConfig.js");
      url = server.url("book.html");
      break;
  }
  ASSERT_TRUE(viewer.LoadUrl(url));
  ASSERT_TRUE(viewer.WaitFor("window.LeafcastViewer && LeafcastViewer.state && LeafcastViewer.state().ready"))
      << viewer.Eval("document.querySelector('.lcv-message').textContent").toString().toStdString()
      << viewer.Errors().join("\n").toStdString();
  viewer.Eval("LeafcastViewer.pause()");
  EXPECT_EQ(viewer.Eval("document.title").toString(), "Quarterly review");
  EXPECT_EQ(viewer.Eval("document.querySelector('.lcv-counter').textContent").toString(), "1 / 3");
  EXPECT_TRUE(viewer.WaitFor("document.querySelector('.lcv-leaf[data-page=\"1\"] img').naturalWidth === 960"));
  // The configuration is asked for as any other file of the book, so a browser may cache it.
  EXPECT_EQ(viewer
                .Eval("performance.getEntriesByType('resource').map(function (e) { return e.name; })"
                      ".filter(function (n) { return /UserConfig\\.(xml|js)/.test(n) && n.indexOf('?') >= 0; })"
                      ".join(' ')")
                .toString()
                .toStdString(),
            "");
  EXPECT_TRUE(viewer.Errors().isEmpty()) << viewer.Errors().join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Ways, PublishedFolderTest,
                         ::testing::Values(Opened::FileWithoutLocalReads, Opened::FileWithLocalReads, Opened::OverHttp,
                                           Opened::OverHttpWithoutXml));

TEST(BrowserFullScreen, UsesTheFullscreenApiWithoutAHost) {
  BookFixture book(ThreePageBook());
  ViewerHarness viewer;
  ASSERT_TRUE(viewer.LoadUrl(QUrl::fromLocalFile(book.htmlPath())));
  ASSERT_TRUE(viewer.WaitFor("window.LeafcastViewer && LeafcastViewer.state && LeafcastViewer.state().ready"));
  viewer.Eval("LeafcastViewer.pause()");
  const QString button = ".lcv-bar button[aria-label*=\"ull screen\"]";
  viewer.Click(button);
  EXPECT_TRUE(viewer.WaitFor("document.fullscreenElement === document.querySelector('.lcv-presenter')"));
  EXPECT_TRUE(viewer.WaitFor("LeafcastViewer.state().fullscreen"));
  // The bar follows once the page is told of the change, a moment after the state.
  const QString label = "document.querySelector('" + button + "').getAttribute('aria-label')";
  viewer.WaitFor(label + " === 'Leave full screen'");
  EXPECT_EQ(viewer.Eval(label).toString(), "Leave full screen");
  viewer.Click(button);
  EXPECT_TRUE(viewer.WaitFor("!document.fullscreenElement && !LeafcastViewer.state().fullscreen"));
  EXPECT_TRUE(viewer.host().commands.isEmpty());
}

// Each viewer script is one classic script whose modules keep to a scope of their own: in
// a page of the reader's (which may hold scripts of its own) it adds the global
// LeafcastViewer and nothing else.
TEST(ViewerScripts, AddOnlyLeafcastViewerToThePage) {
  BookFixture book(ThreePageBook());
  QFile::remove(book.folder() + "/files/userconfig/UserConfig.js");
  QTemporaryDir preview;
  ASSERT_TRUE(BookFixture::CopyEffectPreview(preview.path()));
  for (const QString& script : {book.folder() + "/Presenter.js", preview.path() + "/SlideShow.js"}) {
    SCOPED_TRACE(script.toStdString());
    const QString page = QFileInfo(script).dir().filePath("globals.html");
    QFile html(page);
    ASSERT_TRUE(html.open(QIODevice::WriteOnly));
    html.write(QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
                              "<script>window.before = Object.getOwnPropertyNames(window);</script></head>"
                              "<body><script src=\"%1\"></script></body></html>")
                   .arg(QFileInfo(script).fileName())
                   .toUtf8());
    html.close();
    ViewerHarness viewer;
    ASSERT_TRUE(viewer.LoadUrl(QUrl::fromLocalFile(page)));
    ASSERT_TRUE(viewer.WaitFor("window.LeafcastViewer && LeafcastViewer.state && LeafcastViewer.state().ready"))
        << viewer.Errors().join("\n").toStdString();
    const char added[] =
        "Object.getOwnPropertyNames(window).filter(function (name) {"
        " return name !== 'before' && window.before.indexOf(name) < 0; }).join(' ')";
    EXPECT_EQ(viewer.Eval(added).toString().toStdString(), "LeafcastViewer");
    EXPECT_TRUE(viewer.Errors().isEmpty()) << viewer.Errors().join("\n").toStdString();
  }
}

}  // namespace
