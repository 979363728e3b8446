/*
 * Checks VectView's drawing, zoom and fit against a document that holds a 120 by 90 page and one
 * filled box. The first case grabs the viewport and compares the page's area with
 * FlattenVectDocument's image, so at the default zoom the screen and the published output must
 * agree pixel for pixel.
 */
#include "platform/vector/vect_view.h"

#include "platform/vector/vect_painter.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace lc {
namespace {

class VectViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    view.resize(400, 300);
    QImage page(120, 90, QImage::Format_RGB32);
    page.fill(QColor(230, 240, 250));
    view.document().setPicture(page);
    VectObject& box = view.document().object(view.document().addObject());
    box.setCorners(10, 10, 70, 50);
    box.setLineColor(255);
    box.setLineWidth(3);
    box.setBrushStyle(VectFill::Solid);
    box.setBrushColor(65535);
    box.setTransparency(150);
    view.refresh();
  }

  VectView view;
};

// What the view shows at 100 % is exactly what the flattening publishes.
TEST_F(VectViewTest, ScreenAndPublishedPageShareOnePaintingRoutine) {
  const QImage shown = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QPoint origin = view.pageToView(QPointF(0, 0)).toPoint();
  const QImage published = FlattenVectDocument(view.document());
  EXPECT_EQ(shown.copy(QRect(origin, published.size())), published);
}

TEST_F(VectViewTest, ZoomChangesOnlyTheView) {
  QSignalSpy zoomed(&view, &VectView::zoomChanged);
  view.setZoom(200);
  EXPECT_EQ(view.zoom(), 200);
  EXPECT_EQ(zoomed.count(), 1);
  // A zoom of zero or below is ignored, and no signal is sent.
  view.setZoom(0);
  view.setZoom(-20);
  EXPECT_EQ(view.zoom(), 200);
  EXPECT_EQ(zoomed.count(), 1);

  // Zoom leaves object coordinates alone. pageToView and viewToPage undo each other, and at 200 %
  // ten page units span twenty view pixels.
  EXPECT_EQ(view.document().object(0).x2(), 70);
  const QPointF page(33, 44);
  const QPointF there = view.viewToPage(view.pageToView(page));
  EXPECT_NEAR(there.x(), page.x(), 1e-9);
  EXPECT_NEAR(there.y(), page.y(), 1e-9);
  EXPECT_NEAR((view.pageToView(QPointF(10, 0)) - view.pageToView(QPointF(0, 0))).x(), 20, 1e-9);
}

TEST_F(VectViewTest, FitNeedsAPicture) {
  view.fitToWindow();
  // The 120 by 90 page fits the 400 by 300 view at more than 100 %, and its far corner stays
  // inside the viewport.
  EXPECT_GT(view.zoom(), 100);
  const QPointF corner = view.pageToView(QPointF(120, 90));
  EXPECT_LE(corner.x(), view.viewport()->width());
  EXPECT_LE(corner.y(), view.viewport()->height());

  view.setZoom(100);
  // With no picture, fit has no size to go by and leaves the zoom as it is; loading a missing file
  // fails and leaves no picture.
  view.blankPicture();
  view.fitToWindow();
  EXPECT_EQ(view.zoom(), 100);
  EXPECT_FALSE(view.loadPicture(QStringLiteral("/nonexistent/page.jpg")));
  EXPECT_FALSE(view.document().hasPicture());
}

}  // namespace
}  // namespace lc
