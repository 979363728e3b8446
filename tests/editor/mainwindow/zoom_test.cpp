/*
 * Drives the main window's zoom controls on a started page: the zoom-in and zoom-out buttons, the
 * Fit action, the track bar and Ctrl plus the wheel. Every route must leave the view's zoom, the
 * track bar's value and the percent label in agreement. A last test starts without pages and
 * checks that neither the commands nor the track bar move the zoom from 100.
 */
#include "editor/rules/zoom_steps.h"
#include "tests/editor/mainwindow/annotation_fixture.h"

#include <QAction>
#include <QLabel>
#include <QSlider>

namespace {

using ZoomTest = AnnotationFixture;

// The buttons step by 20; the track bar's range brings a zoom beyond it back to
// its end, and the view keeps its zoom where a step would reach zero.
TEST_F(ZoomTest, ButtonStepsStayWithinTheTrackBar) {
  Tfrmleafcast& form = StartWithPage();
  struct Case {
    double from;
    QAction* step;
    double to;
  };
  // Worked steps: 390+20 and 399.6+20 are held at 400, and 25-20=5 is brought up to 10. 20-20
  // would reach zero and 12.5-20 would go below it, so both keep their zoom.
  const Case cases[] = {
      {100, form.actZoomIn, 120}, {390, form.actZoomIn, 400}, {399.6, form.actZoomIn, 400},
      {400, form.actZoomIn, 400}, {100, form.actZoomOut, 80}, {20, form.actZoomOut, 20},
      {25, form.actZoomOut, 10},  {10, form.actZoomOut, 10},  {12.5, form.actZoomOut, 12.5},
  };
  for (const Case& c : cases) {
    form.tbZoom->setValue(lc::RoundZoom(c.from));  // moves the zoom to the track bar's whole number
    // The track bar goes first because it moves the view to the rounded value. setZoom then
    // restores a fractional start such as 399.6.
    View().setZoom(c.from);
    c.step->trigger();
    const std::string what = c.step->objectName().toStdString() + " from " + std::to_string(c.from);
    EXPECT_DOUBLE_EQ(View().zoom(), c.to) << what;
    // Where the zoom stays, the track bar still holds the rounded start, so it and the label are
    // checked only when the zoom changed.
    if (c.to != c.from) {
      EXPECT_EQ(form.tbZoom->value(), lc::RoundZoom(c.to)) << what;
      EXPECT_EQ(form.lblZoom->text(), QString::number(lc::RoundZoom(c.to)) + "%") << what;
    }
  }
}

TEST_F(ZoomTest, TrackBarFitAndTheViewsOwnZoomAgree) {
  Tfrmleafcast& form = StartWithPage();
  form.tbZoom->setValue(250);
  EXPECT_EQ(View().zoom(), 250);
  EXPECT_EQ(form.lblZoom->text(), "250%");

  form.actActual->trigger();
  const int fitted = lc::RoundZoom(View().zoom());
  EXPECT_NE(fitted, 250);
  EXPECT_EQ(form.tbZoom->value(), fitted);
  EXPECT_EQ(form.lblZoom->text(), QString::number(fitted) + "%");
  const QPointF corner = View().pageToView(QPointF(400, 300));
  EXPECT_LE(corner.x(), View().viewport()->width());
  EXPECT_LE(corner.y(), View().viewport()->height());

  View().setZoom(100);
  form.tbZoom->setValue(100);
  // One Ctrl+wheel notch at page point 200,150 takes 100 to 125, and the track bar and the label
  // follow.
  view_events::Wheel(Surface(), At(200, 150), 1, Qt::ControlModifier);
  EXPECT_EQ(View().zoom(), 125);
  EXPECT_EQ(form.tbZoom->value(), 125);
  EXPECT_EQ(form.lblZoom->text(), "125%");
}

TEST_F(ZoomTest, WithoutPagesTheZoomStaysPut) {
  Tfrmleafcast& form = Start();
  for (auto command :
       {&Tfrmleafcast::actZoomInExecute, &Tfrmleafcast::actZoomOutExecute, &Tfrmleafcast::actActualExecute}) {
    (form.*command)();
    EXPECT_EQ(View().zoom(), 100);
    EXPECT_EQ(form.lblZoom->text(), "100%");
  }
  // Without pages, moving the track bar does not reach the view either.
  form.tbZoom->setValue(300);
  EXPECT_EQ(View().zoom(), 100);
}

}  // namespace
