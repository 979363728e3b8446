#include "book_fixture.h"
#include "viewer_harness.h"

#include "editor/publish/embed_code.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Where the book lies: alone in the window, inside a page of the reader's own placed with
// the editor's embed code, or in a frame of such a page showing the published book.html.
enum class Host { Alone, EmbedCode, Frame };

struct LayoutCase {
  const char* name;
  QSize window;
  Host host;
};

// The host page: some text, the book 600 px high, more text.
QUrl WriteHostPage(const BookFixture& book, Host host) {
  const QByteArray bookPart = host == Host::EmbedCode
                                  ? EmbedCode().toUtf8()
                                  : QByteArray(
                                        "<iframe id=\"Presente\" src=\"book.html#page=3\" title=\"Book\" "
                                        "style=\"display:block;width:100%;height:600px;border:0\"></iframe>");
  QFile page(book.folder() + "/mine.html");
  if (!page.open(QIODevice::WriteOnly)) return {};
  page.write(
      "<!DOCTYPE html><html><head><meta name=\"viewport\" content=\"width=device-width\"></head><body>"
      "<h1>My own page</h1><div style=\"height:700px\">Text before the book</div>\n" +
      bookPart + "\n<div style=\"height:1500px\">Text after the book</div></body></html>\n");
  return QUrl::fromLocalFile(book.folder() + "/mine.html");
}

// A script run in the book's own document (the frame's, where the book lies in one).
QString InBook(Host host, const QString& script) {
  if (host != Host::Frame) return script;
  return "document.getElementById('Presente').contentWindow.eval(" +
         QString::fromUtf8(QJsonDocument(QJsonArray{script}).toJson(QJsonDocument::Compact)) + "[0])";
}

class BookLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

// After opening and after a turn: nothing scrolls the viewer sideways, Play and Next lie
// on screen, the host page keeps its scroll, and the viewer stays within its container.
const char kLayoutCheck[] = R"(
  (function () {
    var problems = [];
    var root = document.querySelector('.lcv-presenter');
    for (var node = root; node; node = node.parentElement) {
      if (node.scrollLeft !== 0) problems.push((node.className || node.tagName) + ' scrolled sideways by ' + node.scrollLeft);
    }
    if (window.scrollX !== 0) problems.push('window scrolled sideways by ' + window.scrollX);
    ['Play', 'Next page'].forEach(function (label) {
      var button = document.querySelector('.lcv-bar button[aria-label="' + label + '"]');
      var r = button.getBoundingClientRect();
      if (r.width === 0 || r.left < 0 || r.top < 0 || r.right > innerWidth || r.bottom > innerHeight)
        problems.push(label + ' off screen: ' + [r.left, r.top, r.right, r.bottom].join(','));
    });
    var container = root.parentElement.getBoundingClientRect(), own = root.getBoundingClientRect();
    if (own.height > container.height + 1) problems.push('viewer ' + own.height + ' high in ' + container.height);
    if (root.scrollWidth > root.clientWidth + 1) problems.push('viewer content wider than the viewer');
    return problems.join('; ');
  })())";

TEST_P(BookLayoutTest, ThePageAndItsControlsStayOnScreenAndTheHostPageStill) {
  const LayoutCase c = GetParam();
  const bool hosted = c.host != Host::Alone;
  BookFixture book(NumberedBook(40, c.window.width() < c.window.height()));
  const QUrl url = hosted ? WriteHostPage(book, c.host) : QUrl::fromLocalFile(book.htmlPath());
  ASSERT_FALSE(url.isEmpty());
  auto inBook = [&](const QString& script) { return InBook(c.host, script); };
  ViewerHarness viewer(c.window);
  ASSERT_TRUE(viewer.LoadUrl(url));
  ASSERT_TRUE(viewer.WaitFor(inBook("window.LeafcastViewer && LeafcastViewer.state && LeafcastViewer.state().ready")));
  viewer.Eval(inBook("LeafcastViewer.pause()"));
  ASSERT_TRUE(viewer.WaitFor(inBook("!LeafcastViewer.state().transitioning")));
  if (hosted) {
    // The reader has scrolled the host page to the book.
    viewer.Eval("window.scrollTo(0, document.getElementById('Presente').offsetTop)");
  }
  const int hostScroll = viewer.Eval("window.scrollY").toInt();
  const QString hostAddress = viewer.Eval("location.href").toString();
  const int hostHistory = viewer.Eval("history.length").toInt();
  EXPECT_EQ(viewer.Eval(inBook(kLayoutCheck)).toString().toStdString(), "") << c.name << ", opened";
  const char* const hostNames[] = {"", "_embedded", "_framed"};
  SaveScreenshot(viewer.Grab(), QStringLiteral("layout_%1x%2%3")
                                    .arg(c.window.width())
                                    .arg(c.window.height())
                                    .arg(hostNames[static_cast<int>(c.host)]));

  for (int turn = 0; turn < 3; ++turn) {
    viewer.Eval(inBook("LeafcastViewer.next()"));
    ASSERT_TRUE(viewer.WaitFor(inBook("!LeafcastViewer.state().transitioning")));
  }
  const int turnedTo = viewer.Eval(inBook("LeafcastViewer.state().page")).toInt();
  // The book playing by itself changes pages too.
  viewer.Eval(inBook("LeafcastViewer.setTimeScale(0.05); LeafcastViewer.play()"));
  ASSERT_TRUE(viewer.WaitFor(inBook("LeafcastViewer.state().page >= 14"), 20000));
  viewer.Eval(inBook("LeafcastViewer.pause()"));
  ASSERT_TRUE(viewer.WaitFor(inBook("!LeafcastViewer.state().transitioning")));
  EXPECT_EQ(viewer.Eval(inBook(kLayoutCheck)).toString().toStdString(), "") << c.name << ", after turns";
  EXPECT_EQ(viewer.Eval("window.scrollY").toInt(), hostScroll) << c.name;
  if (c.host == Host::EmbedCode) {
    // The container keeps the height the page gives it (the embed code's 600 px), whatever
    // the length of the slide list.
    EXPECT_LE(viewer.Eval("document.getElementById('Presente').offsetHeight").toInt(), 600);
    EXPECT_LE(viewer.Eval("document.querySelector('.lcv-presenter').offsetHeight").toInt(),
              viewer.Eval("document.getElementById('Presente').clientHeight").toInt());
  }
  // The slide list (where it is open) scrolls inside the viewer to the page read.
  if (viewer.Eval(inBook("document.querySelector('.lcv-slides').clientHeight")).toInt() > 0) {
    EXPECT_GT(viewer.Eval(inBook("document.querySelector('.lcv-slides').scrollTop")).toInt(), 0) << c.name;
  }
  // The host's address is the host's. A book in a frame keeps the page in its own address
  // (the frame opened on page 3) without adding to the history the frame shares with its
  // host (book_host_test.cpp follows the host's back button).
  if (hosted) {
    EXPECT_EQ(viewer.Eval("location.href").toString().toStdString(), hostAddress.toStdString()) << c.name;
  }
  if (c.host == Host::Frame) {
    const int page = viewer.Eval(inBook("LeafcastViewer.state().page")).toInt();
    EXPECT_EQ(viewer.Eval(inBook("location.hash")).toString().toStdString(), "#page=" + std::to_string(page));
    EXPECT_EQ(turnedTo, 6);
    EXPECT_EQ(viewer.Eval("history.length").toInt(), hostHistory);
    EXPECT_EQ(viewer.Eval("window.scrollY").toInt(), hostScroll);
  }
  EXPECT_TRUE(viewer.Errors().isEmpty()) << viewer.Errors().join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Windows, BookLayoutTest,
                         ::testing::Values(LayoutCase{"phone upright", QSize(390, 844), Host::Alone},
                                           LayoutCase{"phone sideways", QSize(844, 390), Host::Alone},
                                           LayoutCase{"desktop", QSize(1280, 900), Host::Alone},
                                           LayoutCase{"embedded", QSize(1280, 900), Host::EmbedCode},
                                           LayoutCase{"framed", QSize(1280, 900), Host::Frame}),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                           return QString::fromLatin1(info.param.name).replace(' ', '_').toStdString();
                         });

// Right after opening, only the thumbnails in view (and a little below) are loaded.
TEST(BookThumbnails, LoadOnlyAsTheyComeIntoView) {
  BookFixture book(NumberedBook(120, false));
  ViewerHarness viewer(QSize(1280, 900));
  ASSERT_TRUE(viewer.LoadHosted(book.folder(), "Presenter.js"));
  ASSERT_TRUE(viewer.WaitFor("window.LeafcastViewer && LeafcastViewer.state && LeafcastViewer.state().ready"));
  // The first thumbnails are on their way (on a busy machine that takes a while); any
  // others would have been asked for with them, or at the latest as the page draws its next
  // frames.
  ASSERT_TRUE(viewer.WaitFor("document.querySelectorAll('.lcv-thumb[src]').length > 0"));
  viewer.WaitForFrames();
  const char count[] = R"(
    (function () {
      var list = document.querySelector('.lcv-slides').getBoundingClientRect();
      var thumbs = Array.from(document.querySelectorAll('.lcv-thumb'));
      var near = thumbs.filter(function (t) {
        var r = t.getBoundingClientRect();
        return r.bottom > list.top - 200 && r.top < list.bottom + 200;
      }).length;
      var loaded = thumbs.filter(function (t) { return !!t.getAttribute('src'); }).length;
      var done = performance.getEntriesByType('resource').filter(function (e) {
        return e.name.indexOf('/files/modepic/') >= 0;
      }).length;
      return [near, loaded, done];
    })())";
  const QVariantList opened = viewer.Eval(count).toList();
  ASSERT_EQ(opened.size(), 3);
  EXPECT_GT(opened[1].toInt(), 0);
  EXPECT_LE(opened[1].toInt(), opened[0].toInt());
  EXPECT_LE(opened[2].toInt(), opened[0].toInt());
  // Scrolling the list loads the thumbnails that come into view, and those left far
  // behind give their pictures back: a reader going through a long list does not gather
  // them all.
  viewer.Eval("document.querySelector('.lcv-slides').scrollTop = 100000");
  EXPECT_TRUE(viewer.WaitFor("!!document.querySelectorAll('.lcv-thumb')[119].getAttribute('src')"));
  EXPECT_TRUE(viewer.WaitFor("!document.querySelectorAll('.lcv-thumb')[0].getAttribute('src')"));
  const int held = viewer.Eval("document.querySelectorAll('.lcv-thumb[src]').length").toInt();
  EXPECT_LT(held, 60);
  // Back at the top, the first ones are there again.
  viewer.Eval("document.querySelector('.lcv-slides').scrollTop = 0");
  EXPECT_TRUE(
      viewer.WaitFor("!!document.querySelectorAll('.lcv-thumb')[0].getAttribute('src') && "
                     "document.querySelectorAll('.lcv-thumb')[0].naturalWidth > 0"));
}

}  // namespace
