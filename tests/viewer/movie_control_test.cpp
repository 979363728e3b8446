#include "book_fixture.h"

#include "platform/flash/movie_view.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace {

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
  view.CallFunction(QString::fromLatin1(kReload), [&](const QString &result) { answer = result; });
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
  ASSERT_TRUE(playing.count() > 0 || playing.wait(10000));
  EXPECT_TRUE(view.IsPlaying());

  auto *web = view.findChild<QWebEngineView *>();
  ASSERT_NE(web, nullptr);
  web->page()->runJavaScript(
      "document.querySelector('.lcv-bar button[aria-label=\"Full screen\"]').click()");
  ASSERT_TRUE(commands.wait(10000));
  EXPECT_EQ(commands.at(0).at(0).toString(), "fullscreen");
  EXPECT_EQ(commands.at(0).at(1).toString(), "true");
}

}  // namespace
