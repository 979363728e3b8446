/*
 * Compares BlurImage pixel for pixel with a slow reference blur on random images, then checks what
 * the blur visibly does. It also checks how crop areas are clamped to the page and the full-size,
 * padded, size-limited pictures MakeBlurPicture builds. PlainBlur builds the same Gaussian kernel
 * and runs a horizontal pass, then a vertical pass, repeating edge pixels. The fast path has to
 * match its weights, edge rule, summing order and rounding exactly for the first test to pass.
 */
#include "platform/vector/blur.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace lc {
namespace {

// Columns 0 to w/2-1 turn black, so for an odd width the white side is one column wider.
QImage HalfBlackHalfWhite(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::white);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w / 2; ++x) image.setPixelColor(x, y, Qt::black);
  return image;
}

// The blur written the plain way: every output pixel sums its taps one by one, in kernel
// order, the nearest edge pixel standing in beyond the edges, then rounds.
QImage PlainBlur(const QImage& image, double radius) {
  // Sigma is half the radius but never below 0.5, and the kernel reaches ceil(3·sigma) taps each
  // side. For example, radius 2 gives sigma 1, a reach of 3 and seven taps.
  const double sigma = std::max(radius / 2.0, 0.5);
  const int reach = int(std::ceil(3.0 * sigma));
  std::vector<float> kernel;
  double sum = 0.0;
  for (int i = -reach; i <= reach; ++i) {
    // Each tap is stored rounded to float but divided by the double sum of the unrounded values,
    // so the stored weights add up to about 1.
    kernel.push_back(float(std::exp(-(i * i) / (2.0 * sigma * sigma))));
    sum += std::exp(-(i * i) / (2.0 * sigma * sigma));
  }
  for (float& w : kernel) w = float(w / sum);
  const auto pass = [&](const QImage& source, bool horizontal) {
    QImage target(source.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < source.height(); ++y)
      for (int x = 0; x < source.width(); ++x) {
        float acc[4] = {0, 0, 0, 0};
        for (int k = -reach; k <= reach; ++k) {
          // Clamping the tap position repeats the edge pixel beyond the border, which keeps a flat
          // image flat up to its edges.
          const QRgb p = horizontal ? source.pixel(std::clamp(x + k, 0, source.width() - 1), y)
                                    : source.pixel(x, std::clamp(y + k, 0, source.height() - 1));
          const float w = kernel[std::size_t(k + reach)];
          acc[0] += w * float(qAlpha(p));
          acc[1] += w * float(qRed(p));
          acc[2] += w * float(qGreen(p));
          acc[3] += w * float(qBlue(p));
        }
        // Rounds to nearest and clamps, since float sums can land a little outside 0..255.
        const auto c = [](float v) { return std::clamp(int(std::lround(v)), 0, 255); };
        // Written straight into the scan line, so no format conversion touches the premultiplied
        // value; acc holds alpha first, reordered here for qRgba.
        reinterpret_cast<QRgb*>(target.scanLine(y))[x] = qRgba(c(acc[1]), c(acc[2]), c(acc[3]), c(acc[0]));
      }
    return target;
  };
  // The input is made premultiplied first, so colour is averaged by alpha. The vertical pass reads
  // the rounded horizontal result, and the fast path must round between passes too.
  return pass(pass(image.convertToFormat(QImage::Format_ARGB32_Premultiplied), true), false);
}

TEST(Blur, EveryPixelIsThePlainSumOfItsTaps) {
  // A fixed seed makes a failure repeat. The sizes include 1x1 and single rows or columns far
  // narrower than the kernel, where most taps clamp.
  QRandomGenerator random(11);
  for (const QSize size : {QSize(1, 1), QSize(3, 2), QSize(45, 1), QSize(2, 50), QSize(61, 37)}) {
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y)
      for (int x = 0; x < size.width(); ++x) image.setPixel(x, y, random.generate());
    for (const double radius : {2.0, kBlurRadius}) {
      const QImage fast = BlurImage(image, radius);
      const QImage plain = PlainBlur(image, radius);
      ASSERT_EQ(fast.size(), plain.size());
      for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
          ASSERT_EQ(fast.pixel(x, y), plain.pixel(x, y))
              << size.width() << "x" << size.height() << " radius " << radius << " at " << x << "," << y;
    }
  }
}

// A flat colour must come back exactly, corners included, which depends on the edge pixels
// standing in beyond the border.
TEST(Blur, SoftensEdgesAndKeepsFlatAreas) {
  QImage flat(30, 30, QImage::Format_RGB32);
  flat.fill(QColor(40, 90, 200));
  const QImage blurredFlat = BlurImage(flat, kBlurRadius);
  EXPECT_EQ(blurredFlat.size(), flat.size());
  EXPECT_EQ(blurredFlat.pixelColor(0, 0).rgb(), QColor(40, 90, 200).rgb());
  EXPECT_EQ(blurredFlat.pixelColor(15, 15).rgb(), QColor(40, 90, 200).rgb());

  // Columns 0 to 39 are black, 40 to 79 white. Pixel 38 must be lightened and 41 darkened, while
  // column 0 stays pure black.
  const QImage edge = BlurImage(HalfBlackHalfWhite(80, 4), kBlurRadius);
  const int left = edge.pixelColor(38, 2).red();
  const int right = edge.pixelColor(41, 2).red();
  EXPECT_GT(left, 40);
  EXPECT_LT(right, 215);
  EXPECT_LT(left, right);
  EXPECT_EQ(edge.pixelColor(0, 2).red(), 0);  // far from the edge stays dark
}

TEST(Blur, CropIsClampedToThePicture) {
  const QImage page = HalfBlackHalfWhite(100, 50);
  struct Case {
    QRect area;
    QSize expected;
  };
  // The first and last rows show the extremes. QRect(-10,-5,30,20) covers x -10..19 and y -5..14,
  // which on the page leaves 0..19 by 0..14, or 20x15. QRect(90,40,30,30) keeps x 90..99 and y
  // 40..49, 10x10.
  const Case cases[] = {
      {QRect(10, 10, 20, 20), QSize(20, 20)},
      {QRect(-10, -5, 30, 20), QSize(20, 15)},
      {QRect(90, 40, 30, 30), QSize(10, 10)},
      {QRect(200, 200, 10, 10), QSize(0, 0)},  // nothing on the picture: a null image
  };
  for (const Case& c : cases) EXPECT_EQ(CropClamped(page, c.area).size(), c.expected) << c.area.x();
}

TEST(Blur, PictureCoversTheWholeAreaAndLeavesTheOffPagePartClear) {
  const QImage page = HalfBlackHalfWhite(100, 50);
  // The area reaches 20 columns and 20 rows past the page. The picture still has the full 40x40
  // size, with pixels taken from the page opaque and the rest alpha 0.
  const QImage picture = MakeBlurPicture(page, QRect(80, 30, 40, 40));
  ASSERT_EQ(picture.size(), QSize(40, 40));
  EXPECT_EQ(picture.pixelColor(5, 5).alpha(), 255);  // on the page
  EXPECT_EQ(picture.pixelColor(30, 5).alpha(), 0);   // right of the page
  EXPECT_EQ(picture.pixelColor(5, 30).alpha(), 0);   // below the page

  const QImage away = MakeBlurPicture(page, QRect(500, 500, 8, 8));
  ASSERT_EQ(away.size(), QSize(8, 8));
  EXPECT_EQ(away.pixelColor(4, 4).alpha(), 0);

  // A null page gives a null picture, unlike an area wholly off the page, which gives a clear
  // picture of the requested size.
  EXPECT_TRUE(MakeBlurPicture(QImage(), QRect(0, 0, 8, 8)).isNull());
  // An absurd area from a damaged file stays within a sane size.
  const QImage huge = MakeBlurPicture(page, QRect(0, 0, 2000000, 10));
  EXPECT_LE(huge.width(), 4096);
}

}  // namespace
}  // namespace lc
