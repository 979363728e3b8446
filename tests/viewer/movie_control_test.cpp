/*
 * Drives the viewer inside MovieView, the movie control the programs embed. It loads a copied
 * effect preview or a built book, waits on MovieLoaded and PlayingChanged, and reaches the
 * embedded QWebEngineView to run script or click at page coordinates. Host-facing results arrive
 * through the CallFunction callback, FSCommand, or the link opener, and each test checks them
 * there.
 */
#include "book_fixture.h"

#include "platform/flash/movie_view.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace {

// An invoke request in the control's XML call form: it asks for "reload" with one string argument,
// and the test expects "<undefined/>" as the reply.
const char kReload[] =
    "<invoke name=\"reload\" returntype=\"xml\"><arguments><string>tes</string></arguments></invoke>";

// The viewer scripts in the programs' own movie control, as the editor and the player use it.
TEST(ViewerInMovieControl, EffectPreviewReloadsAndReportsWhileItPlays) {
  QTemporaryDir dir;
  ASSERT_TRUE(BookFixture::CopyEffectPreview(dir.path()));
  MovieView view;
  view.resize(185, 150);
  view.show();
  QSignalSpy loaded(&view, &MovieView::MovieLoaded);
  QSignalSpy playing(&view, &MovieView::PlayingChanged);
  view.SetMovie(dir.path() + "/SlideShow.js");
  view.Play();
  ASSERT_TRUE(loaded.wait(30000));
  EXPECT_TRUE(loaded.at(0).at(0).toBool());
  EXPECT_FALSE(view.IsPlaying());  // the still picture does not count as playing

  QString answer;
  view.CallFunction(QString::fromLatin1(kReload), [&](const QString& result) { answer = result; });
  // The reload makes PlayingChanged fire twice, first to playing and then back to stopped, so the
  // test waits for two separate emissions.
  ASSERT_TRUE(playing.wait(10000));
  EXPECT_TRUE(view.IsPlaying());
  ASSERT_TRUE(playing.wait(10000));
  EXPECT_FALSE(view.IsPlaying());
  EXPECT_EQ(answer, "<undefined/>");
}

TEST(ViewerInMovieControl, BookPlaysAndAsksTheHostForFullScreen) {
  BookFixture book(ThreePageBook());
  MovieView view;
  view.resize(900, 600);
  view.show();
  QSignalSpy loaded(&view, &MovieView::MovieLoaded);
  QSignalSpy playing(&view, &MovieView::PlayingChanged);
  QSignalSpy commands(&view, &MovieView::FSCommand);
  view.SetMovie(book.folder() + "/Presenter.js");
  view.Play();
  ASSERT_TRUE(loaded.wait(30000));
  // Playback may already have started before the load signal was handled, so a signal already
  // caught counts without waiting again.
  ASSERT_TRUE(playing.count() > 0 || playing.wait(10000));
  EXPECT_TRUE(view.IsPlaying());

  auto* web = view.findChild<QWebEngineView*>();
  ASSERT_NE(web, nullptr);
  // The button is clicked by script, so the window does not have to be exposed; the host then
  // receives the request as FSCommand("fullscreen", "true").
  web->page()->runJavaScript("document.querySelector('.lcv-bar button[aria-label=\"Full screen\"]').click()");
  ASSERT_TRUE(commands.wait(10000));
  EXPECT_EQ(commands.at(0).at(0).toString(), "fullscreen");
  EXPECT_EQ(commands.at(0).at(1).toString(), "true");
}

// The viewer's own links, clicked as the user clicks them in the player's control: the
// presenter's mail address and web site, the logo's link and the attachments (a web link
// and a document of the book) each reach the desktop once.
TEST(ViewerInMovieControl, TheBooksLinksOpenInTheDesktop) {
  BookFixture book(ThreePageBook());
  MovieView view;
  QList<QUrl> opened;
  // Links the viewer would hand to the desktop are recorded here instead.
  view.SetLinkOpener([&](const QUrl& url) { opened << url; });
  view.resize(1100, 720);
  view.show();
  // Real mouse events follow, so the window must be on screen first.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  QSignalSpy loaded(&view, &MovieView::MovieLoaded);
  view.SetMovie(book.folder() + "/Presenter.js");
  ASSERT_TRUE(loaded.wait(30000));
  auto* web = view.findChild<QWebEngineView*>();
  // When the view has a focus proxy, the clicks go to that proxy; otherwise they go to the view
  // itself.
  QWidget* engine = web->focusProxy() ? web->focusProxy() : web;

  // Clicks the middle of the element, once it is shown.
  auto click = [&](const QString& selector) {
    QRect box;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          // runJavaScript answers asynchronously, so each poll waits for its own reply before
          // judging the box. A missing, zero-width or hidden element leaves the box empty and the
          // poll repeats.
          bool told = false;
          web->page()->runJavaScript(
              QStringLiteral("(function (e) { var r = e && e.getBoundingClientRect();"
                             "  return r && r.width > 0 && getComputedStyle(e).visibility === 'visible' ?"
                             "    [r.left, r.top, r.width, r.height] : null; })(document.querySelector('%1'))")
                  .arg(selector),
              [&](const QVariant& value) {
                const QVariantList r = value.toList();
                if (r.size() == 4) box = QRect(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt());
                told = true;
              });
          (void)QTest::qWaitFor([&] { return told; }, 10000);
          return !box.isEmpty();
        },
        10000))
        << selector.toStdString();
    // The element's client rectangle is used directly as widget coordinates, and the click lands
    // at its centre.
    QTest::mouseClick(engine, Qt::LeftButton, {}, box.center());
  };
  auto opens = [&](const QString& selector, const QUrl& expected) {
    SCOPED_TRACE(selector.toStdString());
    // Clearing the list first means that each check sees only the links opened by its own click.
    opened.clear();
    click(selector);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty(); }, 10000));
    // Comparing against a one-element list proves that the link opened exactly once.
    EXPECT_EQ(opened, QList<QUrl>({expected}));
  };
  opens(".lcv-presenter-email", QUrl("mailto:ann@example.com"));
  opens(".lcv-presenter-website", QUrl("http://www.example.com/ann"));
  opens(".lcv-logo", QUrl("https://www.example.com/"));
  // This opens the attachments panel, so that its links become visible and clickable.
  click(".lcv-bar [aria-label=Attachments]");
  opens(".lcv-attachment:nth-child(1) .lcv-attachment-link", QUrl("http://www.example.com/about"));
  // A document of the book reaches the desktop as a file URL for its local path, including the
  // space in its name.
  opens(".lcv-attachment:nth-child(2) .lcv-attachment-link",
        QUrl::fromLocalFile(book.folder() + "/files/attachment/report final.txt"));
}

}  // namespace
