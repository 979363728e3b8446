/*
 * Drives Presenter.js in a web view through ViewerHarness, over a book folder that BookFixture
 * builds from BookOptions for each test. A test first calls PresenterTest::Open, which loads the
 * script hosted on the web channel and blocks until the viewer reports ready. It then steers the
 * viewer by evaluating JavaScript against the viewer's global object, and it checks three things:
 * the state map, the DOM, and what the host object recorded from the page. setTimeScale shortens
 * playback so that several pages finish inside the WaitFor timeouts. Most tests end by requiring
 * an empty console error list.
 */
#include "book_fixture.h"
#include "viewer_harness.h"

#include <QDir>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace {

// The viewer as the programs host it: Presenter.js in a book folder, the host on the
// web channel.
class PresenterTest : public ::testing::Test {
 protected:
  // Replaces any earlier book, and book_ keeps the folder alive for the rest of the test. The
  // ASSERTs here return only from this helper, so the calling test goes on with a fatal failure
  // recorded.
  void Open(const BookOptions& options) {
    book_ = std::make_unique<BookFixture>(options);
    ASSERT_TRUE(viewer_.LoadHosted(book_->folder(), "Presenter.js"));
    // Each part of the condition guards the next, so it reads false until the script has defined
    // the global, its state function and the ready flag.
    ASSERT_TRUE(viewer_.WaitFor("window.LeafcastViewer && LeafcastViewer.state && LeafcastViewer.state().ready"));
  }

  // Evaluates afresh on every call, so two calls during playback may see different pages; read one
  // snapshot into a local when several fields must agree.
  QVariantMap State() { return viewer_.Eval("LeafcastViewer.state()").toMap(); }
  // A node counts as visible only if it exists and has at least one layout box, so display:none
  // and detached nodes both read false. The selector is pasted into a single-quoted string, so it
  // must contain no single quotes.
  bool Visible(const QString& selector) {
    return viewer_
        .Eval("(function(){var n=document.querySelector('" + selector +
              "');return !!n && n.getClientRects().length>0;})()")
        .toBool();
  }
  // A missing node falls back to an empty object whose textContent is undefined; that arrives as
  // an invalid QVariant and converts to an empty QString.
  QString Text(const QString& selector) {
    return viewer_.Eval("(document.querySelector('" + selector + "')||{}).textContent").toString();
  }

  // Declared before book_, so it is built first and destroyed last, after the book folder has
  // gone.
  ViewerHarness viewer_;
  std::unique_ptr<BookFixture> book_;
};

// Lets the three-page book play by itself at a quarter of its timing, then checks the end state,
// the host's record and a restart.
TEST_F(PresenterTest, ThreePageBookPlaysToTheEndAndTellsTheHost) {
  Open(ThreePageBook());
  viewer_.Eval("LeafcastViewer.setTimeScale(0.25)");
  EXPECT_TRUE(State()["playing"].toBool());
  EXPECT_EQ(State()["pageCount"].toInt(), 3);
  ASSERT_TRUE(viewer_.WaitFor("LeafcastViewer.state().page === 2", 15000));
  EXPECT_EQ(Text(".lcv-counter"), "2 / 3");
  EXPECT_EQ(Text(".lcv-page-title"), "Sales by region");
  ASSERT_TRUE(viewer_.WaitFor("LeafcastViewer.state().atEnd", 15000));
  const QVariantMap end = State();
  EXPECT_EQ(end["page"].toInt(), 3);
  EXPECT_FALSE(end["playing"].toBool());
  EXPECT_EQ(viewer_.Eval("LeafcastViewer.isPlaying()").toBool(), false);
  // At the end the play button offers a restart instead of a resume.
  EXPECT_EQ(viewer_.Eval("document.querySelector('.lcv-play').getAttribute('aria-label')").toString(),
            "Play from the beginning");
  // The host heard the book start and stop.
  ASSERT_TRUE(viewer_.WaitFor("true"));
  // Exactly one start and one stop; any extra pause or resume during playback would add entries
  // and fail this.
  EXPECT_EQ(viewer_.host().playingStates, (QList<bool>{true, false}));

  // Play again starts over from page one.
  viewer_.Eval("document.querySelector('.lcv-play').click()");
  // Clicking play at the end starts over, so page 1 must be playing again rather than page 3.
  EXPECT_TRUE(viewer_.WaitFor("LeafcastViewer.state().page === 1 && LeafcastViewer.state().playing"));
  EXPECT_TRUE(viewer_.Errors().isEmpty()) << viewer_.Errors().join("\n").toStdString();
}

// Builds a 39-page book whose page n carries effect n−1 and steps through it by hand, so every
// effect number from 1 to 38 is used once to enter a page.
TEST_F(PresenterTest, EveryEffectNumberRunsWhenTheBookPlaysOn) {
  BookOptions options = ThreePageBook();
  options.pages.clear();
  // Hues effect*9 run from 0 to 342, so each page gets its own colour inside the 0–359 hue range.
  for (int effect = 0; effect < 39; ++effect) {
    options.pages.push_back(
        {QStringLiteral("Effect %1").arg(effect), QColor::fromHsv(effect * 9, 160, 200), effect, 1, 60, ""});
  }
  Open(options);
  EXPECT_EQ(viewer_.Eval("LeafcastViewer.effectCount").toInt(), 39);
  // Pausing stops automatic turns, so only the advance calls below move the book.
  viewer_.Eval("LeafcastViewer.pause(); LeafcastViewer.setTimeScale(0.15)");
  // Each advance then starts from a resting page rather than in the middle of the opening turn.
  ASSERT_TRUE(viewer_.WaitFor("!LeafcastViewer.state().transitioning"));
  for (int page = 2; page <= 39; ++page) {
    // What the book playing by itself does at the end of a page's time.
    viewer_.Eval("LeafcastViewer.advance()");
    // Page p was given effect p−1, so entering page 2 uses effect 1 and entering page 39 uses
    // effect 38.
    const int effect = page - 1;
    ASSERT_TRUE(viewer_.WaitFor(QStringLiteral("LeafcastViewer.state().page === %1 && "
                                               "!LeafcastViewer.state().transitioning")
                                    .arg(page)))
        << "effect " << effect;
    const QVariantMap state = State();
    if (effect == 0) {
      EXPECT_GE(state["effect"].toInt(), 1) << "random picks a real effect";
    } else {
      EXPECT_EQ(state["effect"].toInt(), effect);
    }
    // Afterwards the book itself shows the page, no overlay is left over it.
    EXPECT_FALSE(Visible(".lcv-overlay")) << "effect " << effect;
    // After the turn only the new page is in view; a leftover page number here would show two
    // leaves layered.
    EXPECT_EQ(state["pagesInView"].toList(), QVariantList{page}) << "effect " << effect;
    // The leaf for this page must show its own picture, named after the page number, for example
    // "…/7.jpg" for page 7.
    EXPECT_TRUE(viewer_
                    .Eval("document.querySelector('.lcv-leaf[data-page=\"" + QString::number(page) +
                          "\"] img').src.endsWith('/" + QString::number(page) + ".jpg')")
                    .toBool());
  }
  EXPECT_TRUE(viewer_.Errors().isEmpty()) << viewer_.Errors().join("\n").toStdString();
}

// Gives page 2 effect 14 with a transition time of 2, then checks the effect while the book plays
// by itself.
TEST_F(PresenterTest, APlayingBookRunsThePageEffectOverThePages) {
  BookOptions options = ThreePageBook();
  options.pages[1].effect = 14;  // wipe from the left
  options.pages[1].transitionTime = 2;
  Open(options);
  viewer_.Eval("LeafcastViewer.setTimeScale(0.3)");
  // The first automatic turn, into page 2, is the one that runs effect 14.
  ASSERT_TRUE(viewer_.WaitFor("LeafcastViewer.state().transitioning", 15000));
  // Midway the overlay covers the page and the incoming layer is clipped by the wipe.
  EXPECT_TRUE(Visible(".lcv-overlay"));
  // Index 1 of the overlay layers is the incoming one; its inline style has to mention clip-path
  // or inset while the wipe runs.
  EXPECT_TRUE(
      viewer_.WaitFor("/clip-path|inset/.test(document.querySelectorAll('.lcv-overlay-layer')[1]"
                      ".getAttribute('style') || '')",
                      2000));
  // Written only when a screenshot folder is set in the environment.
  SaveScreenshot(viewer_.Grab(), "presenter_autoplay_effect");
  EXPECT_EQ(State()["effect"].toInt(), 14);
  // The overlay is cleared once the turn ends, and playback carries on.
  ASSERT_TRUE(viewer_.WaitFor("LeafcastViewer.state().page === 2 && !LeafcastViewer.state().transitioning"));
  EXPECT_FALSE(Visible(".lcv-overlay"));
  EXPECT_TRUE(State()["playing"].toBool());
  EXPECT_TRUE(viewer_.Errors().isEmpty()) << viewer_.Errors().join("\n").toStdString();
}

// Effect 0 is skipped because the loop starts at 1. An effect fails if its midway style uses none
// of opacity, clip-path, transform or mask, or if it leaves any style on the first layer at
// progress 1. The expected answer is therefore an empty list.
TEST_F(PresenterTest, EffectsChangeThePictureWhileTheyRun) {
  // Midway every effect must show something of both pages (or of the new one fading in):
  // sampled through the effect drawing on two stand-in layers.
  Open(ThreePageBook());
  const QVariant unchanged = viewer_.Eval(R"(
    (function () {
      var names = [];
      var a = document.createElement('div'), b = document.createElement('div');
      for (var i = 1; i < LeafcastViewer.effectCount; i++) {
        LeafcastViewer.drawEffect(i, 0.5, a, b);
        var styled = (a.getAttribute('style') || '') + (b.getAttribute('style') || '');
        if (!/opacity|clip-path|transform|mask/.test(styled)) names.push(i);
        LeafcastViewer.drawEffect(i, 1, a, b);
        if ((a.getAttribute('style') || '').replace(/\s/g, '') !== '') names.push('end ' + i);
      }
      return names.join(',');
    })())");
  EXPECT_EQ(unchanged.toString(), "");
}

// One combination of the three show flags for the parameterised test.
struct FlagCase {
  bool logo, presenter, slides;
};

class ShowFlagsTest : public PresenterTest, public ::testing::WithParamInterface<FlagCase> {};

// Sets the logo, presenter-card and slide-list flags from the parameter and checks each part's
// visibility against its flag. Attachments must appear whatever the flags are.
TEST_P(ShowFlagsTest, LogoPresenterAndSlideListFollowTheFlags) {
  const FlagCase flags = GetParam();
  BookOptions options = ThreePageBook();
  options.settings.showLogo = flags.logo;
  options.settings.showAuthorInfo = flags.presenter;
  options.settings.showSlideList = flags.slides;
  Open(options);
  // Waits for the logo image even when the logo is hidden, so the element is in the page whatever
  // the flag.
  ASSERT_TRUE(viewer_.WaitFor("document.querySelector('.lcv-logo img').complete"));
  EXPECT_EQ(Visible(".lcv-logo"), flags.logo);
  EXPECT_EQ(Visible(".lcv-presenter-card"), flags.presenter);
  EXPECT_EQ(Visible(".lcv-slides"), flags.slides);
  if (flags.slides) {
    EXPECT_EQ(viewer_.Eval("document.querySelectorAll('.lcv-slide-button').length").toInt(), 3);
    // Page 1 is current at start, so its slide button carries aria-current.
    EXPECT_EQ(Text(".lcv-slide-button[aria-current=page] .lcv-slide-title"), "Quarterly review");
  }
  if (flags.presenter) {
    EXPECT_EQ(Text(".lcv-presenter-name"), "Ann Example");
    EXPECT_EQ(viewer_.Eval("document.querySelector('.lcv-presenter-email').href").toString(), "mailto:ann@example.com");
    EXPECT_EQ(viewer_.Eval("document.querySelector('.lcv-presenter-website').href").toString(),
              "http://www.example.com/ann");
  }
  // Attachments do not depend on the flags.
  viewer_.Eval("document.querySelector('.lcv-bar [aria-label=Attachments]').click()");
  // The attachments panel opens from the bar whether or not the other parts are shown.
  EXPECT_TRUE(Visible(".lcv-attachments"));
  // A web attachment keeps its address as given. A file attachment resolves against the book
  // folder as a file URL, with the space in its name percent-encoded as %20.
  EXPECT_EQ(viewer_
                .Eval("Array.from(document.querySelectorAll('.lcv-attachment-link'))"
                      ".map(function(a){return a.textContent + ' ' + a.getAttribute('href');}).join('|')")
                .toString(),
            "Company web site http://www.example.com/about|Full report " +
                QUrl::fromLocalFile(book_->folder()).toString() + "/files/attachment/report%20final.txt");
  // The bools go to arg as ints, so the name ends in three 0/1 digits, for example
  // presenter_flags_101.
  const QString shot = QStringLiteral("presenter_flags_%1%2%3").arg(flags.logo).arg(flags.presenter).arg(flags.slides);
  SaveScreenshot(viewer_.Grab(), shot);
  EXPECT_TRUE(viewer_.Errors().isEmpty()) << viewer_.Errors().join("\n").toStdString();
}

// Four of the eight combinations: all on, all off, and two mixed ones, so each flag is seen both
// on and off.
INSTANTIATE_TEST_SUITE_P(Flags, ShowFlagsTest,
                         ::testing::Values(FlagCase{true, true, true}, FlagCase{false, false, false},
                                           FlagCase{true, false, true}, FlagCase{false, true, false}));

// With a host on the channel, the full-screen button and Escape send commands to the host and
// toggle the button label.
TEST_F(PresenterTest, FullScreenIsAskedOfTheHost) {
  Open(ThreePageBook());
  viewer_.Eval("LeafcastViewer.pause()");
  const QString button = "document.querySelector('.lcv-bar button[aria-label*=\"ull screen\"]')";
  viewer_.Eval(button + ".click()");
  EXPECT_EQ(viewer_.Eval(button + ".getAttribute('aria-label')").toString(), "Leave full screen");
  viewer_.Eval(button + ".click()");
  EXPECT_EQ(viewer_.Eval(button + ".getAttribute('aria-label')").toString(), "Full screen");
  viewer_.Eval(button + ".click()");
  // Escape while in full screen sends the fourth command, fullscreen:false.
  viewer_.Eval("document.body.dispatchEvent(new KeyboardEvent('keydown', {key: 'Escape', bubbles: true}))");
  // One more round trip to the page lets channel messages already sent reach the host before its
  // list is read.
  ASSERT_TRUE(viewer_.WaitFor("true"));
  EXPECT_EQ(viewer_.host().commands,
            (QStringList{"fullscreen:true", "fullscreen:false", "fullscreen:true", "fullscreen:false"}));
}

// Saves pictures of page 1, a page turn, page 2 and a narrow window, and checks one pixel of page
// 1.
TEST_F(PresenterTest, ScreenshotsOfAPlayingBook) {
  Open(ThreePageBook());
  viewer_.Eval("LeafcastViewer.pause()");
  ASSERT_TRUE(
      viewer_.WaitFor("!LeafcastViewer.state().transitioning && "
                      "document.querySelector('.lcv-leaf[data-page=\"1\"] img').complete"));
  const QImage first = viewer_.Grab();
  SaveScreenshot(first, "presenter_page1");
  // The page picture fills the middle of the stage: its colour is the page's, not the stage's.
  const QColor middle = first.pixelColor(first.width() * 2 / 5, first.height() / 2);
  EXPECT_GT(middle.blue(), middle.red()) << middle.name().toStdString();

  viewer_.Eval("LeafcastViewer.goTo(2)");
  // The midway shot needs a fixed sleep, so it is taken only when screenshots are asked for.
  if (ScreenshotsAsked()) {
    viewer_.Wait(350);  // midway through the turn: the moment of the picture
    SaveScreenshot(viewer_.Grab(), "presenter_turn");
  }
  ASSERT_TRUE(viewer_.WaitFor("!LeafcastViewer.state().transitioning"));
  SaveScreenshot(viewer_.Grab(), "presenter_page2");

  // A narrow portrait window; the wait below checks that the page has seen the new width before
  // the shot.
  viewer_.view().resize(420, 760);
  ASSERT_TRUE(viewer_.WaitFor("innerWidth === 420 && !LeafcastViewer.state().transitioning"));
  SaveScreenshot(viewer_.Grab(), "presenter_narrow");
  EXPECT_TRUE(viewer_.Errors().isEmpty()) << viewer_.Errors().join("\n").toStdString();
}

}  // namespace

namespace {

// Page 1 names a sound file that is missing and page 2 has a 1.5 s sound. The test checks that
// each page plays its own sound, that the missing file does not stall the book, and that a page
// without sound stops the old one.
TEST_F(PresenterTest, NarrationGoesWithItsPageAndAMissingOneDoesNotStopTheBook) {
  BookOptions options = ThreePageBook();
  options.pages[0].soundMilliseconds = -1;  // named but missing
  options.pages[0].playTime = 1;
  options.pages[1].soundMilliseconds = 1500;
  options.pages[1].playTime = 1;
  options.pages[1].retainTime = 30;  // the sound's time counts, not the retain time
  Open(options);
  EXPECT_TRUE(viewer_.WaitFor("document.querySelector('audio').src.endsWith('/files/backgroundmusic/1.wav')"));
  ASSERT_TRUE(viewer_.WaitFor("LeafcastViewer.state().page === 2", 15000));
  EXPECT_TRUE(viewer_.WaitFor("document.querySelector('audio').src.endsWith('/files/backgroundmusic/2.wav')"));
  // Page three has no sound: nothing is left playing from page two.
  ASSERT_TRUE(viewer_.WaitFor("LeafcastViewer.state().page === 3", 15000));
  // A src that was emptied and one that was removed both read as an empty string here.
  EXPECT_EQ(viewer_.Eval("document.querySelector('audio').getAttribute('src')").toString(), "");
  EXPECT_TRUE(viewer_.Errors().isEmpty()) << viewer_.Errors().join("\n").toStdString();
}

}  // namespace
