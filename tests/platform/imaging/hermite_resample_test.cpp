/*
 * Checks lc::ResampleHermite against properties of the whole picture rather than exact pixels. The
 * output has the asked size, and a flat colour survives any scale. Dark and light areas stay where
 * they were while fine detail averages to grey. Transparent pixels lend no colour to their
 * neighbours, and empty pictures or sizes without pixels throw std::invalid_argument. Filled
 * builds each flat test picture, by default in an opaque format, so no alpha channel is expected
 * back.
 */
#include "platform/imaging/hermite_resample.h"

#include <QColor>
#include <QPainter>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

QImage Filled(QSize size, QColor colour, QImage::Format format = QImage::Format_RGB32) {
  QImage image(size, format);
  image.fill(colour);
  return image;
}

TEST(HermiteResampleTest, GivesTheAskedSizeAndKeepsAPlainColourForShrinkingAndEnlarging) {
  const QColor colour(40, 120, 200);
  // The sizes include one-pixel strips and a single pixel, so the pairings cover shrinking,
  // enlarging, and shrinking one side while enlarging the other.
  for (const QSize& from : {QSize(1000, 1400), QSize(100, 50), QSize(1000, 1), QSize(1, 1000), QSize(1, 1)}) {
    for (const QSize& to : {QSize(140, 140), QSize(180, 90), QSize(180, 1), QSize(1, 140), QSize(300, 300)}) {
      const QImage out = lc::ResampleHermite(Filled(from, colour), to);
      ASSERT_EQ(out.size(), to);
      EXPECT_FALSE(out.hasAlphaChannel());
      // Corners are checked as well as the centre because at the edges a filter reaches past the
      // picture's border.
      for (const QPoint p :
           {QPoint(0, 0), QPoint(to.width() - 1, to.height() - 1), QPoint(to.width() / 2, to.height() / 2)})
        EXPECT_EQ(out.pixelColor(p), colour)
            << from.width() << "x" << from.height() << " -> " << to.width() << "x" << to.height();
    }
  }
}

TEST(HermiteResampleTest, ShrinkingKeepsWhereDarkAndLightAreAndAveragesFineDetail) {
  // Left half black, right half white; and a fine chequer board below.
  QImage image(400, 400, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.fillRect(0, 0, 200, 200, Qt::black);
  for (int y = 200; y < 400; ++y)
    for (int x = 0; x < 400; ++x)
      if ((x + y) % 2 == 0) image.setPixelColor(x, y, Qt::black);
  painter.end();
  const QImage out = lc::ResampleHermite(image, QSize(40, 40));
  // At a tenth of the size, output pixel (5,5) comes from around source (50,50), deep in the black
  // quarter, and (34,5) from around (340,50), in the white one.
  EXPECT_LT(qGray(out.pixel(5, 5)), 10);
  EXPECT_GT(qGray(out.pixel(34, 5)), 245);
  // A picked sample would give black or white; a proper filter gives the mean grey.
  EXPECT_NEAR(qGray(out.pixel(20, 30)), 128, 6);
}

TEST(HermiteResampleTest, TransparentPixelsDoNotDarkenTheirNeighbours) {
  QImage image = Filled(QSize(100, 100), Qt::transparent, QImage::Format_ARGB32);
  QPainter painter(&image);
  painter.fillRect(0, 0, 50, 100, QColor(255, 0, 0));
  painter.end();
  const QImage out = lc::ResampleHermite(image, QSize(10, 10)).convertToFormat(QImage::Format_ARGB32);
  ASSERT_TRUE(out.hasAlphaChannel());
  const QColor edge = out.pixelColor(5, 5);  // straddles the border: half covered
  EXPECT_GT(edge.alpha(), 0);
  EXPECT_LT(edge.alpha(), 255);
  // Red stays at exactly 255 only if colours are weighted by their alpha; averaging in the
  // transparent pixels' black directly would pull it down.
  EXPECT_EQ(edge.red(), 255);
  EXPECT_EQ(edge.green(), 0);
  // Column 9 takes source columns 90 to 99, all transparent, and column 0 takes columns 0 to 9,
  // all opaque red.
  EXPECT_EQ(out.pixelColor(9, 5).alpha(), 0);
  EXPECT_EQ(out.pixelColor(0, 5), QColor(255, 0, 0));
}

TEST(HermiteResampleTest, RefusesPicturesAndSizesWithoutPixels) {
  EXPECT_THROW(lc::ResampleHermite(QImage(), QSize(10, 10)), std::invalid_argument);
  EXPECT_THROW(lc::ResampleHermite(Filled(QSize(10, 10), Qt::red), QSize(0, 10)), std::invalid_argument);
  EXPECT_THROW(lc::ResampleHermite(Filled(QSize(10, 10), Qt::red), QSize(10, -1)), std::invalid_argument);
}

}  // namespace
