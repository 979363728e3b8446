#include "book_fixture.h"
#include "viewer_harness.h"

#include <QPointingDevice>
#include <QRect>
#include <QTest>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <string>

namespace {

// Fingers on the book, sent as the system's touch events to the web view, so they pass the
// engine's own gesture handling (scrolling, touch-action, cancelable moves) as a phone's
// would.
class Fingers {
 public:
  explicit Fingers(ViewerHarness& viewer) : viewer_(viewer) {
    static QPointingDevice* device = QTest::createTouchDevice();
    device_ = device;
  }
  // One finger: down on the path's first point, still for `restMs`, then along the path
  // over `moveMs` in steps of a frame or so, and lifted. `during` runs some 100 ms into
  // the move (or half way through a shorter one). The pace is the gesture's: the page reads
  // a finger's speed. Each gesture returns once the page has seen its fingers lifted.
  void Drag(const std::vector<QPoint>& path, int moveMs, int restMs = 0, const std::function<void()>& during = {}) {
    QWidget* target = Target();
    const int lifted = viewer_.ReleasesSeen();
    auto touch = QTest::touchEvent(target, device_);
    touch.press(0, path.front(), target).commit();
    viewer_.Wait(restMs > 0 ? restMs : 16);
    const int legs = int(path.size()) - 1;
    const int steps = std::max(legs, moveMs / 16);
    for (int i = 1; i <= steps; ++i) {
      const double along = double(i) * legs / steps;
      const int leg = std::min(legs - 1, int(along));
      const QPointF a = path[leg], b = path[leg + 1];
      touch.move(0, (a + (b - a) * (along - leg)).toPoint(), target).commit();
      viewer_.Wait(moveMs / steps);
      if (i == std::min(steps / 2, 6) && during) during();
    }
    touch.release(0, path.back(), target).commit();
    viewer_.WaitForReleases(lifted + 1);
  }
  void Tap(QPoint at) {
    QWidget* target = Target();
    const int lifted = viewer_.ReleasesSeen();
    auto touch = QTest::touchEvent(target, device_);
    touch.press(0, at, target).commit();
    viewer_.Wait(60);
    touch.release(0, at, target).commit();
    viewer_.WaitForReleases(lifted + 1);
  }
  // Two fingers about `centre`, `from` apart, spread to `to` apart over `moveMs`; the first
  // finger lands a little before the second, as a hand's do.
  void Pinch(QPoint centre, int from, int to, int moveMs) {
    QWidget* target = Target();
    const int lifted = viewer_.ReleasesSeen();
    auto touch = QTest::touchEvent(target, device_);
    touch.press(0, centre - QPoint(from / 2, 0), target).commit();
    viewer_.Wait(40);
    touch.stationary(0).press(1, centre + QPoint(from / 2, 0), target).commit();
    const int steps = std::max(2, moveMs / 16);
    for (int i = 1; i <= steps; ++i) {
      const int d = from + (to - from) * i / steps;
      touch.move(0, centre - QPoint(d / 2, 0), target).move(1, centre + QPoint(d / 2, 0), target).commit();
      viewer_.Wait(moveMs / steps);
    }
    touch.release(0, centre - QPoint(to / 2, 0), target).release(1, centre + QPoint(to / 2, 0), target).commit();
    viewer_.WaitForReleases(lifted + 2);
  }

 private:
  QWidget* Target() {
    for (int waited = 0; !viewer_.view().focusProxy() && waited < 10000; waited += 25) viewer_.Wait(25);
    QWidget* target = viewer_.view().focusProxy() ? viewer_.view().focusProxy() : &viewer_.view();
    viewer_.view().window()->move(0, 0);
    return target;
  }
  ViewerHarness& viewer_;
  QPointingDevice* device_ = nullptr;
};

enum class Gesture { Flick, FlickBack, SlowDrag, DragAfterRest, UncancelableDrag, TapAfterPinch };

// A finger's drag as the engine reports it once it has begun to scroll: the moves come
// uncancelable. Sent as script events, since the test's window has nothing to scroll.
const char kUncancelableDrag[] = R"(
  (function (x0, x1, y, ms) {
    var block = document.querySelector('.stf__block');
    function touch(x) { return new Touch({identifier: 7, target: block, clientX: x, clientY: y}); }
    function send(type, x, cancelable) {
      var t = touch(x);
      block.dispatchEvent(new TouchEvent(type, {touches: type === 'touchend' ? [] : [t], changedTouches: [t],
                                                bubbles: true, cancelable: cancelable}));
    }
    window.dragDone = false;
    send('touchstart', x0, true);
    var steps = Math.round(ms / 16), i = 0;
    (function step() {
      i += 1;
      send('touchmove', x0 + (x1 - x0) * i / steps, false);
      if (i < steps) setTimeout(step, 16);
      else { send('touchend', x1, false); window.dragDone = true; }
    })();
  }))";

struct TouchCase {
  const char* name;
  Gesture gesture;
  bool upright;        // upright pages lie as a spread on the wide window
  QString fragment;    // the page opened
  QVariantList after;  // the pages in view afterwards
};

class BookTouchTest : public ::testing::TestWithParam<TouchCase> {
 protected:
  // The window fits the tests' offscreen display (800x600), where touches outside the
  // screen find no window; without the side panel, upright pages still lie as a spread.
  void Open(bool upright, const QString& fragment) {
    BookOptions options = NumberedBook(12, upright);
    options.settings.showSlideList = false;
    options.settings.showAuthorInfo = false;
    book_ = std::make_unique<BookFixture>(options);
    viewer_ = std::make_unique<ViewerHarness>(QSize(800, 600));
    QUrl url = QUrl::fromLocalFile(book_->htmlPath());
    url.setFragment(fragment);
    ASSERT_TRUE(viewer_->LoadUrl(url));
    ASSERT_TRUE(viewer_->WaitFor("window.LeafcastViewer && LeafcastViewer.state && LeafcastViewer.state().ready"));
    viewer_->Eval("LeafcastViewer.pause()");
    ASSERT_TRUE(Settle());
  }
  bool Settle() { return viewer_->WaitFor("!LeafcastViewer.state().transitioning"); }
  QRect Box() {
    const QVariantMap b = viewer_->Eval("LeafcastViewer.pageBox()").toMap();
    return QRect(b["left"].toInt(), b["top"].toInt(), b["width"].toInt(), b["height"].toInt());
  }
  // A leaf drawn curled: the library clips a folding leaf to its visible part.
  bool Curled() {
    return viewer_
        ->Eval(
            "Array.from(document.querySelectorAll('.stf__item')).some(function (e) {"
            "  return e.style.display !== 'none' && /polygon/.test(e.style.clipPath); })")
        .toBool();
  }

  std::unique_ptr<BookFixture> book_;
  std::unique_ptr<ViewerHarness> viewer_;
};

// Each gesture turns the way the finger went, one leaf; a finger moving slowly curls the
// page while it moves.
TEST_P(BookTouchTest, AFingerTurnsTheWayItWentOneLeafAtATime) {
  const TouchCase c = GetParam();
  Open(c.upright, c.fragment);
  ASSERT_EQ(viewer_->Eval("LeafcastViewer.state().spread").toBool(), c.upright) << c.name;
  Fingers fingers(*viewer_);
  const QRect box = Box();
  const int y = box.top() + box.height() * 3 / 4;
  const QPoint rightEdge(box.right() - 8, y);
  const QPoint leftEdge(box.left() + 8, y);
  // Across the spine (or a single page's middle) to the left.
  const QPoint across(box.left() + box.width() / 4, y - 20);
  bool curledWhileMoving = false;
  auto look = [&] { curledWhileMoving = Curled(); };
  switch (c.gesture) {
    case Gesture::Flick:
      fingers.Drag({rightEdge, QPoint(box.left() + box.width() / 2, y)}, 120);
      break;
    case Gesture::FlickBack:
      fingers.Drag({leftEdge, QPoint(box.left() + box.width() / 2, y)}, 120);
      break;
    case Gesture::SlowDrag:
      fingers.Drag({rightEdge, across}, 750, 0, look);
      break;
    case Gesture::UncancelableDrag:
      viewer_->Eval(QString(kUncancelableDrag) +
                    QString("(%1, %2, %3, 750)").arg(rightEdge.x()).arg(across.x()).arg(y));
      ASSERT_TRUE(viewer_->WaitFor("window.dragDone"));
      break;
    case Gesture::DragAfterRest:
      fingers.Drag({rightEdge, across}, 500, 300, look);
      break;
    case Gesture::TapAfterPinch: {
      const QPoint centre = box.center();
      fingers.Pinch(centre, 120, 360, 300);
      EXPECT_GT(viewer_->Eval("LeafcastViewer.state().zoom").toDouble(), 1.5) << "the pinch did not zoom";
      fingers.Pinch(centre, 360, 60, 300);
      ASSERT_TRUE(viewer_->WaitFor("LeafcastViewer.state().zoom === 1")) << c.name;
      ASSERT_TRUE(Settle());
      fingers.Tap(rightEdge);
      break;
    }
  }
  ASSERT_TRUE(Settle());
  EXPECT_EQ(viewer_->Eval("LeafcastViewer.state().pagesInView").toList(), c.after) << c.name;
  if (c.gesture == Gesture::SlowDrag || c.gesture == Gesture::DragAfterRest) {
    EXPECT_TRUE(curledWhileMoving) << c.name << ": no curl under the finger";
  }
  EXPECT_TRUE(viewer_->Errors().isEmpty()) << viewer_->Errors().join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, BookTouchTest,
    ::testing::Values(TouchCase{"flick", Gesture::Flick, true, "page=4", {6, 7}},
                      TouchCase{"flick back", Gesture::FlickBack, true, "page=4", {2, 3}},
                      TouchCase{"0.75 s drag", Gesture::SlowDrag, true, "page=4", {6, 7}},
                      TouchCase{"0.75 s drag, one page", Gesture::SlowDrag, false, "page=4", {5}},
                      TouchCase{"drag after a rest", Gesture::DragAfterRest, true, "page=4", {6, 7}},
                      TouchCase{"0.75 s drag, moves uncancelable", Gesture::UncancelableDrag, true, "page=4", {6, 7}},
                      TouchCase{"tap after a pinch", Gesture::TapAfterPinch, true, "page=2", {4, 5}}),
    [](const ::testing::TestParamInfo<TouchCase>& info) {
      std::string name = info.param.name;
      std::string out;
      bool upper = true;
      for (char ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) {
          upper = true;
          continue;
        }
        out += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch;
        upper = false;
      }
      return out;
    });

}  // namespace
