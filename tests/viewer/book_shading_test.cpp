#include "book_fixture.h"
#include "viewer_harness.h"

#include <QRegularExpression>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct ShadingCase {
  const char* name;
  bool upright;        // upright pages lie as a spread on the wide window
  bool reducedMotion;  // the system asks for less motion: turns are a fade
  bool shaded;         // the turn's frames show the shadow and the fold's shading
  int after;           // the page read after the turn from page 2 (a paper leaf, not the cover)
};

class BookShadingTest : public ::testing::TestWithParam<ShadingCase> {};

// A turning sheet casts a shadow on the page it uncovers and its fold is shaded, in both
// layouts; with reduced motion the page arrives with the fade and nothing curls or shades.
TEST_P(BookShadingTest, ATurnIsShadedUnlessMotionIsReduced) {
  const ShadingCase c = GetParam();
  BookFixture book(NumberedBook(6, c.upright));
  ViewerHarness viewer(QSize(1280, 900));
  if (c.reducedMotion) viewer.PreferReducedMotion();
  QUrl url = QUrl::fromLocalFile(book.htmlPath());
  url.setFragment("page=2");
  ASSERT_TRUE(viewer.LoadUrl(url));
  ASSERT_TRUE(viewer.WaitFor("window.LeafcastViewer && LeafcastViewer.state && LeafcastViewer.state().ready"));
  viewer.Eval("LeafcastViewer.pause()");
  ASSERT_TRUE(viewer.WaitFor("!LeafcastViewer.state().transitioning"));
  // Each frame of the turn notes whether the shadow under the sheet and the shading of the
  // fold are drawn, and with what darkness.
  viewer.Eval(R"(
    window.shading = { frames: 0, outer: 0, inner: 0, darkest: 0 };
    (function frame() {
      function shown(selector) {
        var e = document.querySelector(selector);
        if (!e || e.style.display !== 'block' || !/gradient/.test(e.style.background + e.style.backgroundImage)) return 0;
        var alpha = /rgba\(0, 0, 0, ([0-9.]+)\)/.exec(e.style.background + e.style.backgroundImage);
        return alpha ? Math.max(0.0001, parseFloat(alpha[1])) : 0.0001;
      }
      var s = window.shading, outer = shown('.stf__outerShadow'), inner = shown('.stf__innerShadow');
      s.frames += 1;
      if (outer) s.outer += 1;
      if (inner) s.inner += 1;
      s.darkest = Math.max(s.darkest, outer, inner);
      if (s.frames < 2 || LeafcastViewer.state().transitioning) requestAnimationFrame(frame);
      else s.done = true;
    })();
    LeafcastViewer.next();)");
  if (ScreenshotsAsked()) {
    viewer.Wait(280);  // midway through the turn: the moment of the picture
    SaveScreenshot(viewer.view().grab().toImage(),
                   QString("turn_midway_%1").arg(QString(c.name).replace(QRegularExpression("[^a-z]+"), "_")));
  }
  ASSERT_TRUE(viewer.WaitFor("window.shading.done"));
  const QVariantMap s = viewer.Eval("window.shading").toMap();
  EXPECT_EQ(viewer.Eval("LeafcastViewer.state().page").toInt(), c.after) << c.name;
  if (c.shaded) {
    EXPECT_GE(s["outer"].toInt(), 3) << c.name << ": no shadow under the sheet";
    EXPECT_GE(s["inner"].toInt(), 3) << c.name << ": no shading on the fold";
    EXPECT_GT(s["darkest"].toDouble(), 0.1) << c.name;
  } else {
    EXPECT_EQ(s["outer"].toInt() + s["inner"].toInt(), 0) << c.name;
    EXPECT_EQ(viewer.Eval("LeafcastViewer.state().effect").toInt(), 1) << c.name << ": not the fade";
  }
  EXPECT_TRUE(viewer.Errors().isEmpty()) << viewer.Errors().join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Turns, BookShadingTest,
    ::testing::Values(ShadingCase{"spread", true, false, true, 4}, ShadingCase{"one page", false, false, true, 3},
                      ShadingCase{"reduced motion", false, true, false, 3}),
    [](const ::testing::TestParamInfo<ShadingCase>& info) {
      return std::string(info.param.reducedMotion ? "ReducedMotion" : info.param.upright ? "Spread" : "OnePage");
    });

}  // namespace
