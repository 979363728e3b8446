#include "book_fixture.h"
#include "local_http_server.h"
#include "viewer_harness.h"

#include <QRect>
#include <QTest>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A published book opened in a browser window and read by hand: drags, clicks, keys and
// the address.
class BookTest : public ::testing::Test {
 protected:
  void Open(const BookOptions& options, QSize size = QSize(1100, 720), const QString& fragment = {}) {
    book_ = std::make_unique<BookFixture>(options);
    viewer_ = std::make_unique<ViewerHarness>(size);
    QUrl url = QUrl::fromLocalFile(book_->htmlPath());
    if (!fragment.isEmpty()) url.setFragment(fragment);
    ASSERT_TRUE(viewer_->LoadUrl(url));
    ASSERT_TRUE(viewer_->WaitFor("window.LeafcastViewer && LeafcastViewer.state && LeafcastViewer.state().ready"));
    viewer_->Eval("LeafcastViewer.pause()");
    ASSERT_TRUE(Settle());
  }
  // The harness's input returns once the page has seen it; a turn it starts then takes its
  // time.
  bool Settle() { return viewer_->WaitFor("!LeafcastViewer.state().transitioning"); }
  QVariantMap State() { return viewer_->Eval("LeafcastViewer.state()").toMap(); }
  int Page() {
    Settle();
    return State()["page"].toInt();
  }
  QVariantList InView() {
    Settle();
    return State()["pagesInView"].toList();
  }
  QRect Box() {
    const QVariantMap b = viewer_->Eval("LeafcastViewer.pageBox()").toMap();
    return QRect(b["left"].toInt(), b["top"].toInt(), b["width"].toInt(), b["height"].toInt());
  }
  void NoErrors() { EXPECT_TRUE(viewer_->Errors().isEmpty()) << viewer_->Errors().join("\n").toStdString(); }

  std::unique_ptr<BookFixture> book_;
  std::unique_ptr<ViewerHarness> viewer_;
};

struct DragCase {
  const char* name;
  bool upright;        // upright pages on a wide window lie as a spread
  QString fragment;    // the page to open
  double share;        // how far across the pages in view the corner is dragged
  QVariantList after;  // the pages in view afterwards
};

class DragTest : public BookTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragTest, ACornerDraggedFarEnoughTurnsThePageElseItFallsBack) {
  const DragCase c = GetParam();
  Open(NumberedBook(7, c.upright), QSize(1280, 900), c.fragment);
  const QRect box = Box();
  const QPoint corner(box.right() - 3, box.bottom() - 3);
  const QPoint to(box.right() - int(box.width() * c.share), box.bottom() - 30);
  viewer_->Drag(corner, to);
  EXPECT_EQ(InView(), c.after) << c.name;
  NoErrors();
}

INSTANTIATE_TEST_SUITE_P(Drags, DragTest,
                         ::testing::Values(DragCase{"single page, a little", false, "", 0.2, {1}},
                                           DragCase{"single page, past its middle", false, "", 0.7, {2}},
                                           DragCase{"spread, a little", true, "page=2", 0.2, {2, 3}},
                                           DragCase{"spread, past the spine", true, "page=2", 0.75, {4, 5}}),
                         [](const ::testing::TestParamInfo<DragCase>& info) {
                           return std::string(info.param.upright ? "Spread" : "Single") +
                                  (info.param.share > 0.5 ? "Far" : "Short");
                         });

TEST_F(BookTest, DraggingTheLeftPageTurnsBack) {
  Open(NumberedBook(7, true), QSize(1280, 900), "page=4");
  ASSERT_EQ(InView(), (QVariantList{4, 5}));
  const QRect box = Box();
  viewer_->Drag(QPoint(box.left() + 3, box.bottom() - 3),
                QPoint(box.left() + int(box.width() * 0.8), box.bottom() - 30));
  EXPECT_EQ(InView(), (QVariantList{2, 3}));
  NoErrors();
}

TEST_F(BookTest, ClicksNearTheOuterEdgeAndKeysTurnAClickInTheMiddleDoesNot) {
  Open(NumberedBook(4, false));
  const QRect box = Box();
  const int y = box.center().y();
  viewer_->ClickAt(QPoint(box.right() - box.width() / 12, y));
  EXPECT_EQ(Page(), 2);
  viewer_->ClickAt(QPoint(box.center().x(), y));
  EXPECT_EQ(Page(), 2);
  viewer_->ClickAt(QPoint(box.left() + box.width() / 12, y));
  EXPECT_EQ(Page(), 1);
  // The bar's buttons and the keys use the same turn.
  viewer_->Click(".lcv-bar button[aria-label=\"Next page\"]");
  EXPECT_EQ(Page(), 2);
  viewer_->Eval("document.body.dispatchEvent(new KeyboardEvent('keydown', {key: 'PageDown', bubbles: true}))");
  EXPECT_EQ(Page(), 3);
  NoErrors();
}

TEST_F(BookTest, UprightPagesLieAsASpreadOnAWideWindowAndSingleOnANarrowOne) {
  Open(NumberedBook(6, true), QSize(1280, 900));
  // The cover lies alone on the right.
  EXPECT_TRUE(State()["spread"].toBool());
  EXPECT_EQ(InView(), QVariantList{1});
  viewer_->Eval("LeafcastViewer.next()");
  EXPECT_EQ(InView(), (QVariantList{2, 3}));
  EXPECT_EQ(viewer_->Eval("document.querySelector('.lcv-counter').textContent").toString(), "2\u20133 / 6");
  SaveScreenshot(viewer_->Grab(), "book_spread_wide");
  const QRect spread = Box();
  EXPECT_GT(spread.width(), spread.height());

  // Narrower: one page at a time, still the page read.
  viewer_->view().resize(560, 900);
  ASSERT_TRUE(viewer_->WaitFor("!LeafcastViewer.state().spread"));
  EXPECT_EQ(InView(), QVariantList{2});
  SaveScreenshot(viewer_->Grab(), "book_single_narrow");
  viewer_->view().resize(1280, 900);
  ASSERT_TRUE(viewer_->WaitFor("LeafcastViewer.state().spread"));
  EXPECT_EQ(InView(), (QVariantList{2, 3}));
  NoErrors();
}

// In a spread the page read is the first after a turn, the one the reader clicks, and the
// second once the book playing by itself has given the first its time; a spread the book
// plays to arrives with its first page's transition, its second page's side blank until
// that page arrives with its own.
TEST_F(BookTest, TheTitleAndTheClockFollowThePageReadInASpread) {
  BookOptions options = NumberedBook(7, true);
  options.pages[4].effect = 5;
  Open(options, QSize(1280, 900), "page=2");
  ASSERT_EQ(InView(), (QVariantList{2, 3}));
  EXPECT_EQ(State()["page"].toInt(), 2);
  const QRect box = Box();
  viewer_->ClickAt(QPoint(box.left() + box.width() * 3 / 4, box.center().y()));
  EXPECT_EQ(Page(), 3);
  EXPECT_EQ(InView(), (QVariantList{2, 3}));
  EXPECT_EQ(viewer_->Eval("document.querySelector('.lcv-page-title').textContent").toString(), "Page 3");
  viewer_->ClickAt(QPoint(box.left() + box.width() / 4, box.center().y()));
  EXPECT_EQ(Page(), 2);

  viewer_->Eval("LeafcastViewer.setTimeScale(0.5); LeafcastViewer.play()");
  ASSERT_TRUE(viewer_->WaitFor("LeafcastViewer.state().page === 3", 5000));
  EXPECT_EQ(State()["pagesInView"].toList(), (QVariantList{2, 3}));  // already in view: no transition
  ASSERT_TRUE(viewer_->WaitFor("LeafcastViewer.state().transitioning", 5000));
  EXPECT_TRUE(viewer_->Eval("!document.querySelector('.lcv-overlay').hidden").toBool());
  EXPECT_EQ(viewer_->Eval("document.querySelectorAll('.lcv-overlay-layer')[1].querySelectorAll('img').length").toInt(),
            1);
  ASSERT_TRUE(viewer_->WaitFor("LeafcastViewer.state().page === 4 && !LeafcastViewer.state().transitioning", 5000));
  EXPECT_EQ(State()["pagesInView"].toList(), (QVariantList{4, 5}));
  EXPECT_EQ(State()["effect"].toInt(), 1);
  const QPoint secondPage(box.left() + box.width() * 3 / 4, box.center().y());
  const QImage waiting = viewer_->Grab();
  SaveScreenshot(waiting, "spread_second_page_waiting");
  EXPECT_EQ(waiting.pixelColor(secondPage), QColor(Qt::white)) << "page 5 shows before its time";

  ASSERT_TRUE(viewer_->WaitFor("LeafcastViewer.state().transitioning", 5000));
  SaveScreenshot(viewer_->Grab(), "spread_second_page_arriving");
  const QVariantMap overlay =
      viewer_
          ->Eval(
              "(function () { var r = document.querySelector('.lcv-overlay').getBoundingClientRect();"
              "  return { left: r.left, width: r.width }; })()")
          .toMap();
  EXPECT_NEAR(overlay["left"].toDouble(), box.center().x(), 2);
  EXPECT_NEAR(overlay["width"].toDouble(), box.width() / 2.0, 2);
  ASSERT_TRUE(viewer_->WaitFor("LeafcastViewer.state().page === 5 && !LeafcastViewer.state().transitioning", 5000));
  EXPECT_EQ(State()["effect"].toInt(), 5);
  EXPECT_EQ(State()["pagesInView"].toList(), (QVariantList{4, 5}));
  viewer_->Eval("LeafcastViewer.pause()");
  const QColor shown = viewer_->Grab().pixelColor(secondPage);
  const QColor colour = options.pages[4].colour;
  EXPECT_NEAR(shown.red(), colour.red(), 16);
  EXPECT_NEAR(shown.green(), colour.green(), 16);
  EXPECT_NEAR(shown.blue(), colour.blue(), 16);

  // Paused while a spread arrives, the book shows both its pages.
  viewer_->Eval("LeafcastViewer.play()");
  ASSERT_TRUE(viewer_->WaitFor("LeafcastViewer.state().transitioning", 5000));
  viewer_->Eval("LeafcastViewer.pause()");
  ASSERT_TRUE(viewer_->WaitFor("LeafcastViewer.state().page === 6 && !LeafcastViewer.state().transitioning", 5000));
  EXPECT_NE(viewer_->Grab().pixelColor(secondPage), QColor(Qt::white)) << "page 7 hidden while paused";
  NoErrors();
}

TEST_F(BookTest, LandscapePagesShowOneAtATimeAsLargeAsTheWindowAllows) {
  Open(NumberedBook(4, false), QSize(1280, 900));
  EXPECT_FALSE(State()["spread"].toBool());
  const QRect box = Box();
  const QVariantList size = viewer_
                                ->Eval(
                                    "(function(){var r=document.querySelector('.lcv-stage').getBoundingClientRect();"
                                    "return [r.width, r.height];})()")
                                .toList();
  // The page fills the stage in one direction (less the book's margin).
  EXPECT_TRUE(box.width() >= size[0].toInt() - 24 || box.height() >= size[1].toInt() - 24)
      << box.width() << "x" << box.height() << " in " << size[0].toInt() << "x" << size[1].toInt();
  NoErrors();
}

TEST_F(BookTest, TheAddressOpensAPageAndTheBackButtonReturns) {
  Open(NumberedBook(6, false), QSize(1100, 720), "page=3");
  EXPECT_EQ(Page(), 3);
  viewer_->Eval("LeafcastViewer.next()");
  EXPECT_EQ(Page(), 4);
  EXPECT_EQ(viewer_->Eval("location.hash").toString().toStdString(), "#page=4");
  viewer_->Eval("history.back()");
  EXPECT_TRUE(viewer_->WaitFor("LeafcastViewer.state().page === 3 && !LeafcastViewer.state().transitioning"));
  // A page number outside the book opens the first page.
  Open(NumberedBook(3, false), QSize(1100, 720), "page=99");
  EXPECT_EQ(Page(), 1);
  NoErrors();
}

TEST_F(BookTest, PagesCalledByTheirPictureAreCalledByTheirNumber) {
  BookOptions options = ThreePageBook();
  options.pages[1].title.clear();  // caption "2.jpg", the picture's own name
  Open(options);
  EXPECT_EQ(viewer_
                ->Eval("Array.from(document.querySelectorAll('.lcv-slide-label'))"
                       ".map(function(l){return l.textContent;}).join('|')")
                .toString(),
            "1Quarterly review|Page 2|3Outlook");
  viewer_->Eval("LeafcastViewer.goTo(2)");
  Settle();
  EXPECT_EQ(viewer_->Eval("document.querySelector('.lcv-page-title').textContent").toString(), "Page 2");
  NoErrors();
}

TEST_F(BookTest, OnlyPagesNearTheOneReadHoldTheirPicture) {
  Open(NumberedBook(30, false), QSize(1100, 720), "page=15");
  EXPECT_LE(State()["picturesLoaded"].toInt(), 7);
  // The neighbours are loaded ahead.
  EXPECT_TRUE(
      viewer_->WaitFor("document.querySelector('.lcv-leaf[data-page=\"16\"] img').complete && "
                       "document.querySelector('.lcv-leaf[data-page=\"14\"] img').complete && "
                       "document.querySelector('.lcv-leaf[data-page=\"16\"] img').naturalWidth > 0"));
  // Decoded, a picture is drawn in its leaf's own canvas: the page read and those a turn
  // either way shows (one page at a time here), no more; a long read does not gather
  // decoded pictures in the engine's store.
  const char drawn[] =
      "Array.from(document.querySelectorAll('.lcv-leaf canvas'))"
      ".filter(function (c) { return c.width > 0; })"
      ".map(function (c) { return c.parentNode.getAttribute('data-page'); }).join(' ')";
  EXPECT_TRUE(viewer_->WaitFor(QString("%1 === '14 15 16'").arg(drawn)))
      << viewer_->Eval(drawn).toString().toStdString();
  EXPECT_TRUE(
      viewer_
          ->Eval("(function (leaf) { return leaf.querySelector('canvas').width === "
                 "leaf.querySelector('img').naturalWidth; })(document.querySelector('.lcv-leaf[data-page=\"15\"]'))")
          .toBool());
  viewer_->Eval("LeafcastViewer.goTo(28)");
  EXPECT_EQ(Page(), 28);
  EXPECT_LE(State()["picturesLoaded"].toInt(), 14);
  EXPECT_EQ(viewer_->Eval("document.querySelector('.lcv-leaf[data-page=\"15\"] img').getAttribute('src')").toString(),
            "");
  EXPECT_TRUE(viewer_->WaitFor(QString("%1 === '27 28 29'").arg(drawn)))
      << viewer_->Eval(drawn).toString().toStdString();
  NoErrors();
}

TEST_F(BookTest, DoubleClickAndCtrlWheelZoomADragMovesAboutEscapeReturns) {
  Open(NumberedBook(4, false));
  const QRect box = Box();
  const QPoint middle = box.center();
  auto dblclick = [&](QPoint at) {
    viewer_->Eval(QStringLiteral("document.querySelector('.lcv-stage').dispatchEvent(new MouseEvent('dblclick', "
                                 "{bubbles: true, cancelable: true, clientX: %1, clientY: %2}))")
                      .arg(at.x())
                      .arg(at.y()));
  };
  dblclick(middle);
  EXPECT_GT(State()["zoom"].toDouble(), 2);
  // While zoomed a drag moves the pages about and does not turn them.
  const QString transform = "document.querySelector('.lcv-book').style.transform";
  const QString before = viewer_->Eval(transform).toString();
  viewer_->Drag(middle, middle + QPoint(-200, -100));
  EXPECT_NE(viewer_->Eval(transform).toString(), before);
  EXPECT_EQ(Page(), 1);
  viewer_->Eval("document.body.dispatchEvent(new KeyboardEvent('keydown', {key: 'Escape', bubbles: true}))");
  EXPECT_EQ(State()["zoom"].toDouble(), 1.0);
  EXPECT_EQ(viewer_->Eval(transform).toString(), "");
  // Ctrl with the wheel zooms in steps; the same gesture back returns.
  const QString wheel =
      "document.querySelector('.lcv-stage').dispatchEvent(new WheelEvent('wheel', "
      "{bubbles: true, cancelable: true, ctrlKey: true, deltaY: %1, clientX: %2, clientY: %3}))";
  viewer_->Eval(wheel.arg(-300).arg(middle.x()).arg(middle.y()));
  EXPECT_GT(State()["zoom"].toDouble(), 1.5);
  viewer_->Eval(wheel.arg(600).arg(middle.x()).arg(middle.y()));
  EXPECT_EQ(State()["zoom"].toDouble(), 1.0);
  // A pinch of two fingers zooms too.
  viewer_->Eval(R"(
    (function () {
      var stage = document.querySelector('.lcv-stage'), r = stage.getBoundingClientRect();
      var cx = r.left + r.width / 2, cy = r.top + r.height / 2;
      function touches(d) {
        return [new Touch({identifier: 1, target: stage, clientX: cx - d, clientY: cy}),
                new Touch({identifier: 2, target: stage, clientX: cx + d, clientY: cy})];
      }
      var one = [touches(20)[0]];
      stage.dispatchEvent(new TouchEvent('touchstart', {touches: one, changedTouches: one, bubbles: true, cancelable: true}));
      stage.dispatchEvent(new TouchEvent('touchstart', {touches: touches(20), changedTouches: [touches(20)[1]], bubbles: true, cancelable: true}));
      stage.dispatchEvent(new TouchEvent('touchmove', {touches: touches(60), changedTouches: touches(60), bubbles: true, cancelable: true}));
      stage.dispatchEvent(new TouchEvent('touchend', {touches: [], changedTouches: touches(60), bubbles: true, cancelable: true}));
    })())");
  EXPECT_NEAR(State()["zoom"].toDouble(), 3.0, 0.01);
  // Turning the page leaves the zoom.
  viewer_->Eval("LeafcastViewer.next()");
  EXPECT_EQ(Page(), 2);
  EXPECT_EQ(State()["zoom"].toDouble(), 1.0);
  NoErrors();
}

TEST_F(BookTest, WithReducedMotionTurnsAreAShortFade) {
  book_ = std::make_unique<BookFixture>(NumberedBook(4, false));
  viewer_ = std::make_unique<ViewerHarness>();
  viewer_->PreferReducedMotion();
  ASSERT_TRUE(viewer_->LoadUrl(QUrl::fromLocalFile(book_->htmlPath())));
  ASSERT_TRUE(viewer_->WaitFor("window.LeafcastViewer && LeafcastViewer.state && LeafcastViewer.state().ready"));
  viewer_->Eval("LeafcastViewer.pause()");
  Settle();
  viewer_->Eval("LeafcastViewer.next()");
  EXPECT_TRUE(viewer_->Eval("LeafcastViewer.state().transitioning").toBool());
  EXPECT_EQ(State()["effect"].toInt(), 1);  // the fade
  EXPECT_TRUE(viewer_->WaitFor("LeafcastViewer.state().page === 2 && !LeafcastViewer.state().transitioning", 1000));
  // A drag does not curl the page; a swipe turns it with the fade.
  const QRect box = Box();
  viewer_->Drag(QPoint(box.right() - 3, box.bottom() - 3), QPoint(box.left() + 20, box.bottom() - 30));
  EXPECT_EQ(Page(), 3);
  EXPECT_EQ(State()["effect"].toInt(), 1);
  NoErrors();
}

TEST_F(BookTest, AnyPageCanBeReachedByItsNumber) {
  Open(NumberedBook(40, false));
  viewer_->Click(".lcv-counter");
  ASSERT_TRUE(viewer_->WaitFor("document.activeElement === document.querySelector('.lcv-page-jump')"));
  viewer_->Eval("document.querySelector('.lcv-page-jump').value = '27'");
  viewer_->Eval(
      "document.querySelector('.lcv-page-jump').dispatchEvent(new KeyboardEvent('keydown', "
      "{key: 'Enter', bubbles: true, cancelable: true}))");
  EXPECT_EQ(Page(), 27);
  EXPECT_TRUE(viewer_->Eval("document.querySelector('.lcv-page-jump').hidden").toBool());
  // A number outside the book changes nothing.
  viewer_->Click(".lcv-counter");
  viewer_->Eval("document.querySelector('.lcv-page-jump').value = '400'");
  viewer_->Eval(
      "document.querySelector('.lcv-page-jump').dispatchEvent(new KeyboardEvent('keydown', "
      "{key: 'Enter', bubbles: true, cancelable: true}))");
  EXPECT_EQ(Page(), 27);
  // Nor does anything else that is not the number of a page, typed as a reader would.
  for (const char* typed : {"2.5", "1.99", "0", "-3", "41"}) {
    viewer_->Click(".lcv-counter");
    ASSERT_TRUE(viewer_->WaitFor("document.activeElement === document.querySelector('.lcv-page-jump')")) << typed;
    viewer_->Key(Qt::Key_Backspace);
    QTest::keyClicks(viewer_->view().focusProxy(), QString::fromLatin1(typed));
    EXPECT_TRUE(viewer_->WaitFor(QStringLiteral("document.querySelector('.lcv-page-jump').value === '%1'").arg(typed)))
        << typed << " was not typed";
    viewer_->Key(Qt::Key_Return);
    EXPECT_TRUE(viewer_->WaitFor("document.querySelector('.lcv-page-jump').hidden")) << typed;
    EXPECT_EQ(Page(), 27) << typed;
  }
  NoErrors();
}

// A turn whose picture is late (a slow server) waits its time for it, then brings the page
// all the same: the viewer comes to rest on that page and the reader goes on from there.
TEST(BookLatePicture, ATurnWhosePictureIsLateStillBringsItsPage) {
  BookFixture book(NumberedBook(8, false));
  LocalHttpServer server(book.folder());
  // Beyond the pictures loaded on opening, which the page's load waits for.
  server.Hold(QStringLiteral("files/normalpic/6.jpg"));
  ViewerHarness viewer;
  ASSERT_TRUE(viewer.LoadUrl(server.url("book.html")));
  ASSERT_TRUE(viewer.WaitFor("window.LeafcastViewer && LeafcastViewer.state && LeafcastViewer.state().ready"));
  viewer.Eval("LeafcastViewer.pause(); LeafcastViewer.goTo(5)");
  ASSERT_TRUE(viewer.WaitFor("LeafcastViewer.state().page === 5 && !LeafcastViewer.state().transitioning"));
  viewer.Eval("LeafcastViewer.next()");
  EXPECT_TRUE(viewer.WaitFor("LeafcastViewer.state().page === 6 && !LeafcastViewer.state().transitioning", 15000))
      << viewer.Eval("JSON.stringify(LeafcastViewer.state())").toString().toStdString();
  EXPECT_EQ(viewer.Eval("LeafcastViewer.state().pagesInView").toList(), QVariantList{6});
  EXPECT_EQ(viewer.Eval("document.querySelector('.lcv-counter').textContent").toString().toStdString(), "6 / 8");
  EXPECT_EQ(viewer.Eval("location.hash").toString().toStdString(), "#page=6");
  viewer.Eval("LeafcastViewer.next()");
  EXPECT_TRUE(viewer.WaitFor("LeafcastViewer.state().page === 7 && !LeafcastViewer.state().transitioning"));
  EXPECT_TRUE(viewer.Errors().isEmpty()) << viewer.Errors().join("\n").toStdString();
}

// A turn to a far page riffles through the last leaves before it, forward and back, rather
// than lifting a single leaf off a spread that suddenly took the place of the one in view.
TEST_F(BookTest, AFarPageIsReachedByRifflingTheLastLeaves) {
  Open(NumberedBook(40, true), QSize(1280, 900), "page=2");
  ASSERT_EQ(InView(), (QVariantList{2, 3}));
  viewer_->Eval(R"((function watch() {
    var shown = LeafcastViewer.state().pagesInView.join('+');
    window.spreadsSeen = window.spreadsSeen || [];
    if (spreadsSeen[spreadsSeen.length - 1] !== shown) spreadsSeen.push(shown);
    requestAnimationFrame(watch);
  })())");
  struct Jump {
    int to;
    QStringList spreads;  // seen in this order, the last at rest
  };
  for (const Jump& jump : {Jump{21, {"16+17", "18+19", "20+21"}}, Jump{3, {"6+7", "4+5", "2+3"}}, Jump{5, {"4+5"}}}) {
    viewer_->Eval("window.spreadsSeen = []; LeafcastViewer.goTo(" + QString::number(jump.to) + ")");
    if (jump.to == 21) {
      viewer_->WaitFor("spreadsSeen.indexOf('16+17') >= 0", 3000);
      SaveScreenshot(viewer_->Grab(), "far_turn_riffle");
    }
    EXPECT_EQ(Page(), jump.to);
    const QStringList seen = viewer_->Eval("spreadsSeen").toStringList();
    EXPECT_EQ(seen.mid(std::max(0, int(seen.size()) - int(jump.spreads.size()))), jump.spreads)
        << "to page " << jump.to << ", seen " << seen.join(" ").toStdString();
    // A neighbouring spread is one leaf away: nothing else shows on the way.
    if (jump.spreads.size() == 1) {
      EXPECT_LE(seen.size(), 2);
    }
  }
  // A key pressed while the leaves riffle counts from the page they riffle to.
  viewer_->Eval("window.spreadsSeen = []; LeafcastViewer.goTo(21)");
  ASSERT_TRUE(viewer_->WaitFor("spreadsSeen.indexOf('16+17') >= 0", 3000));
  viewer_->Eval("document.body.dispatchEvent(new KeyboardEvent('keydown', {key: 'ArrowRight', bubbles: true}))");
  EXPECT_EQ(Page(), 22);
  viewer_->Eval("document.body.dispatchEvent(new KeyboardEvent('keydown', {key: 'End', bubbles: true}))");
  EXPECT_EQ(Page(), 40);
  NoErrors();
}

TEST_F(BookTest, EveryControlHasANameAndIsReachedByTheKeyboard) {
  Open(ThreePageBook());
  EXPECT_EQ(viewer_
                ->Eval("Array.from(document.querySelectorAll('.lcv-root button, .lcv-root input, .lcv-root a[href]'))"
                       ".filter(function(n){return !(n.getAttribute('aria-label') || n.textContent.trim() || "
                       "(n.querySelector('img[alt]') || {}).alt);})"
                       ".map(function(n){return n.outerHTML.slice(0, 60);}).join(' ')")
                .toString()
                .toStdString(),
            "");
  // Tab walks the visible controls; the focused one is outlined.
  QStringList reached;
  for (int i = 0; i < 20; ++i) {
    viewer_->Key(Qt::Key_Tab);
    const QVariantMap focus =
        viewer_
            ->Eval(
                "(function(){var n=document.activeElement;return {name: n.getAttribute('aria-label') "
                "|| n.textContent.trim(), outline: getComputedStyle(n).outlineStyle};})()")
            .toMap();
    reached << focus["name"].toString();
    if (focus["name"].toString() == "Next page") {
      EXPECT_NE(focus["outline"].toString(), "none");
    }
  }
  for (const char* name : {"Play", "Next page", "Full screen", "Attachments"}) {
    EXPECT_TRUE(reached.contains(QString::fromLatin1(name)))
        << name << " not reached: " << reached.join(", ").toStdString();
  }
}

// Sound is refused until the reader touches the page, as browsers do.
TEST_F(BookTest, ARefusedNarrationWaitsForItsTimeAndPlaysAfterATouch) {
  BookOptions options = ThreePageBook();
  options.pages[0].soundMilliseconds = 2500;
  options.pages[0].playTime = 1;  // shorter than the sound: the sound's length counts
  book_ = std::make_unique<BookFixture>(options);
  viewer_ = std::make_unique<ViewerHarness>(QSize(1100, 720), true);
  ASSERT_TRUE(viewer_->LoadUrl(QUrl::fromLocalFile(book_->htmlPath())));
  ASSERT_TRUE(viewer_->WaitFor("window.LeafcastViewer && LeafcastViewer.state && LeafcastViewer.state().ready"));
  ASSERT_TRUE(viewer_->WaitFor("LeafcastViewer.state().soundRefused"));
  EXPECT_TRUE(viewer_->WaitFor("getComputedStyle(document.querySelector('.lcv-sound-button')).display !== 'none'"));
  EXPECT_EQ(viewer_->Eval("document.querySelector('.lcv-sound-button').textContent").toString(), "Play with sound");
  SaveScreenshot(viewer_->Grab(), "book_sound_refused");
  // Past the page's own time the book still waits for the sound's length: the time of the
  // page's own clock that has to pass is the scene.
  viewer_->Wait(1600);
  EXPECT_EQ(State()["page"].toInt(), 1);
  EXPECT_TRUE(State()["playing"].toBool());
  viewer_->Click(".lcv-sound-button");
  EXPECT_TRUE(viewer_->WaitFor("!document.querySelector('audio').paused"));
  EXPECT_FALSE(State()["soundRefused"].toBool());
  EXPECT_EQ(State()["page"].toInt(), 1);
  // Once the narration has ended the book plays on.
  EXPECT_TRUE(viewer_->WaitFor("LeafcastViewer.state().page === 2", 10000));
  NoErrors();
}

}  // namespace
