#include "book_fixture.h"
#include "viewer_harness.h"

#include <QTest>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <string>

namespace {

// A turn under way when the window changes between facing pages and one page at a time (a
// window narrowed or widened, a phone turned) ends before the pages are laid out anew: the
// leaves shown, the page counter, the page's title and the address then name the same page,
// nothing is left turning, the book plays on, and no page was passed over.

enum class Input { Key, NextButton, EdgeClick, Drag };

struct LayoutTurnCase {
  const char* name;
  QSize from;
  QSize to;
  bool facingBefore;
};

const LayoutTurnCase kLayouts[] = {
    {"facing_to_single", QSize(1280, 900), QSize(700, 900), true},
    {"single_to_facing", QSize(700, 900), QSize(1280, 900), false},
    {"phone_turned_upright", QSize(844, 390), QSize(390, 844), true},
    {"phone_turned_wide", QSize(390, 844), QSize(844, 390), false},
};

struct InputCase {
  const char* name;
  Input input;
};

const InputCase kInputs[] = {
    {"key", Input::Key}, {"next_button", Input::NextButton}, {"edge_click", Input::EdgeClick}, {"drag", Input::Drag}};

// In the book's page: the pages whose leaves are on screen, those seen at rest since the
// watch began, whether a leaf is moving, and whether the viewer was still turning in the
// last frame before the layout changed.
const char kWatch[] = R"(
  window.shownPages = function () {
    return Array.from(document.querySelectorAll('.lcv-leaf[data-page]')).filter(function (leaf) {
      return getComputedStyle(leaf).display !== 'none' && leaf.getClientRects().length > 0;
    }).map(function (leaf) { return Number(leaf.getAttribute('data-page')); }).sort(function (a, b) { return a - b; });
  };
  window.leafMoving = function () {
    return Array.from(document.querySelectorAll('.stf__outerShadow, .stf__innerShadow, .stf__hardShadow'))
        .some(function (shadow) { return shadow.style.display === 'block'; });
  };
  window.pagesAtRest = {};
  window.turningWhenLaidOut = null;
  var last = null;
  (function watch() {
    var state = LeafcastViewer.state();
    if (!state.transitioning) shownPages().forEach(function (p) { pagesAtRest[p] = true; });
    if (last && last.spread !== state.spread && turningWhenLaidOut === null) turningWhenLaidOut = last.transitioning;
    var line = [state.spread, state.transitioning, state.page, shownPages().join('+'), leafMoving()].join(' ');
    if (!window.statesSeen) window.statesSeen = [];
    if (statesSeen[statesSeen.length - 1] !== line) statesSeen.push(line);
    last = state;
    requestAnimationFrame(watch);
  })();
)";

// What disagrees between the leaves shown, the page reported, the counter, the title and
// the address; empty when all agree.
const char kAgreement[] = R"(
  (function () {
    var problems = [];
    var state = LeafcastViewer.state();
    var shown = shownPages();
    if (shown.indexOf(state.page) < 0) problems.push('page ' + state.page + ' reported, leaves ' + shown + ' shown');
    var counter = (shown.length === 2 ? shown[0] + '\u2013' + shown[1] : String(shown[0])) + ' / ' + state.pageCount;
    var shownCounter = document.querySelector('.lcv-counter').textContent;
    if (shownCounter !== counter) problems.push('the counter says ' + shownCounter + ' over leaves ' + shown);
    var title = document.querySelector('.lcv-page-title').textContent;
    if (title !== 'Page ' + state.page) problems.push('the title says ' + title + ' on page ' + state.page);
    if (location.hash !== '#page=' + state.page) problems.push('the address says ' + location.hash + ' on page ' + state.page);
    if (state.transitioning) problems.push('still turning');
    return problems.join('; ');
  })())";

// The pages from `first` to the last one shown that were never seen at rest.
const char kSkipped[] = R"(
  (function (first) {
    var last = Math.max.apply(null, shownPages());
    var skipped = [];
    for (var p = first; p <= last; p++) if (!pagesAtRest[p]) skipped.push(p);
    return skipped.join(' ');
  }))";

class BookTurnLayoutTest : public ::testing::TestWithParam<std::tuple<LayoutTurnCase, InputCase>> {};

TEST_P(BookTurnLayoutTest, ALayoutChangeDuringATurnEndsItAndEverythingNamesOnePage) {
  const auto& [layout, input] = GetParam();
  BookFixture book(NumberedBook(12, true));
  ViewerHarness viewer(layout.from);
  QUrl url = QUrl::fromLocalFile(book.htmlPath());
  url.setFragment(QStringLiteral("page=4"));
  ASSERT_TRUE(viewer.LoadUrl(url));
  ASSERT_TRUE(viewer.WaitFor("window.LeafcastViewer && LeafcastViewer.state && LeafcastViewer.state().ready"));
  viewer.Eval("LeafcastViewer.pause()");
  // Page 4 at rest with its pictures drawn, as a reader would find it.
  ASSERT_TRUE(
      viewer.WaitFor("!LeafcastViewer.state().transitioning && "
                     "document.querySelector('.lcv-leaf[data-page=\"5\"] img').complete"));
  ASSERT_EQ(viewer.Eval("LeafcastViewer.state().spread").toBool(), layout.facingBefore);
  viewer.Eval(kWatch);
  ASSERT_TRUE(viewer.WaitFor("pagesAtRest[4]"));

  const QVariantMap box = viewer.Eval("LeafcastViewer.pageBox()").toMap();
  const int left = box["left"].toInt(), top = box["top"].toInt();
  const int width = box["width"].toInt(), height = box["height"].toInt();
  switch (input.input) {
    case Input::Key:
      QTest::keyClick(viewer.view().focusProxy(), Qt::Key_Right);
      break;
    case Input::NextButton:
      viewer.Click(".lcv-bar button[aria-label=\"Next page\"]");
      break;
    case Input::EdgeClick:
      viewer.ClickAt(QPoint(left + width - width / (layout.facingBefore ? 24 : 12), top + height / 2));
      break;
    case Input::Drag:
      // The corner let go just past where the leaf goes over by itself: the spine of facing
      // pages, the middle of a single page.
      viewer.Drag(QPoint(left + width - 3, top + height - 3),
                  QPoint(left + width - int(width * (layout.facingBefore ? 0.56 : 0.6)), top + height - 30), 8);
      break;
  }
  if (input.input == Input::Key || input.input == Input::NextButton) {
    ASSERT_TRUE(viewer.WaitFor("leafMoving()")) << "the turn did not start";
  }
  // The watch has seen the turn under way in a frame of its own before the window changes.
  ASSERT_TRUE(viewer.WaitFor("last !== null && last.transitioning")) << "the turn was not seen under way";
  viewer.view().resize(layout.to);
  // The window has changed the layout, and the viewer has come to rest.
  EXPECT_TRUE(
      viewer.WaitFor(QStringLiteral("LeafcastViewer.state().spread === %1 && !LeafcastViewer.state().transitioning")
                         .arg(layout.facingBefore ? "false" : "true")))
      << "still turning: " << viewer.Eval("JSON.stringify(LeafcastViewer.state())").toString().toStdString();
  ASSERT_TRUE(viewer.Eval("turningWhenLaidOut").toBool())
      << "the layout changed after the turn had ended"
      << viewer.Eval("statesSeen.join(' | ')").toString().toStdString();
  EXPECT_TRUE(viewer.WaitFor("!leafMoving()"));
  EXPECT_EQ(viewer.Eval(kAgreement).toString().toStdString(), "");
  EXPECT_GT(viewer.Eval("LeafcastViewer.state().page").toInt(), 4) << "the turn was taken back";
  EXPECT_EQ(viewer.Eval(QString(kSkipped) + "(4)").toString().toStdString(), "") << "pages never shown";
  SaveScreenshot(viewer.Grab(), QStringLiteral("turn_layout_%1_%2").arg(layout.name, input.name));

  // Play goes on to the next page.
  const int page = viewer.Eval("LeafcastViewer.state().page").toInt();
  viewer.Eval("LeafcastViewer.setTimeScale(0.05)");
  viewer.Click(".lcv-play");
  EXPECT_TRUE(viewer.WaitFor(
      QStringLiteral("LeafcastViewer.state().page > %1 && !LeafcastViewer.state().transitioning").arg(page)))
      << "Play did not go on from page " << page;
  viewer.Eval("LeafcastViewer.pause()");
  EXPECT_TRUE(viewer.WaitFor("!LeafcastViewer.state().transitioning"));
  EXPECT_EQ(viewer.Eval(kAgreement).toString().toStdString(), "") << "after Play";
  EXPECT_EQ(viewer.Eval(QString(kSkipped) + "(4)").toString().toStdString(), "") << "pages never shown, after Play";
  EXPECT_TRUE(viewer.Errors().isEmpty()) << viewer.Errors().join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Turns, BookTurnLayoutTest,
                         ::testing::Combine(::testing::ValuesIn(kLayouts), ::testing::ValuesIn(kInputs)),
                         [](const ::testing::TestParamInfo<BookTurnLayoutTest::ParamType>& info) {
                           return std::string(std::get<0>(info.param).name) + "_by_" + std::get<1>(info.param).name;
                         });

}  // namespace
