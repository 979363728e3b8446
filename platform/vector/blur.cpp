/*
 * Blurs images with a separable Gaussian: a kernel is built from the radius, then one pass runs
 * along the rows and one down the columns. Each pass sums weighted neighbours in floats and rounds
 * the sums back to bytes. MakeBlurPicture blurs only the part of an area that lies on the page and
 * draws it, scaled, into a transparent picture of the area's size whose longer side is capped.
 */
#include "platform/vector/blur.h"

#include "platform/imaging/round_to_byte.h"
#include "platform/imaging/weighted_rows.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace lc {
namespace {

// Caps the picture's longer side. For example, an 8192x2048 area gets a scale of 0.5 and a
// 4096x1024 picture.
constexpr int kMaxBlurPictureSide = 4096;

std::vector<float> GaussianKernel(double radius) {
  // Sigma is half the radius but at least 0.5, and the reach covers three sigmas. For example,
  // radius 4 gives sigma 2, reach 6 and 13 taps, normalised to sum 1 so that flat areas keep their
  // value.
  const double sigma = std::max(radius / 2.0, 0.5);
  const int reach = int(std::ceil(3.0 * sigma));
  std::vector<float> kernel(std::size_t(2 * reach + 1));
  double sum = 0.0;
  for (int i = -reach; i <= reach; ++i) {
    const double w = std::exp(-(i * i) / (2.0 * sigma * sigma));
    kernel[std::size_t(i + reach)] = float(w);
    sum += w;
  }
  for (float& w : kernel) w = float(w / sum);
  return kernel;
}

constexpr int kChannels = 4;

// One pass along rows (horizontal) or columns over premultiplied ARGB pixels. Every output
// takes the taps in kernel order, the nearest edge pixel standing in beyond the edges; many
// outputs are summed at once.
void BlurPass(const QImage& source, QImage& target, const std::vector<float>& kernel, bool horizontal) {
  const int reach = int(kernel.size() / 2);
  const int w = source.width();
  const int h = source.height();
  const std::size_t rowBytes = std::size_t(w) * kChannels;
  std::vector<float> sums(rowBytes);
  const WeightedRows weighted(kernel);
  std::vector<const std::uint8_t*> taps(kernel.size());
  // A row with its edge pixels repeated `reach` times on either side: every output along
  // it then has all its taps in memory, a pixel apart, the same sum as down the columns.
  std::vector<std::uint8_t> padded(horizontal ? rowBytes + 2 * std::size_t(reach) * kChannels : 0);
  if (horizontal)
    for (std::size_t k = 0; k < kernel.size(); ++k) taps[k] = padded.data() + k * kChannels;
  for (int y = 0; y < h; ++y) {
    if (horizontal) {
      const std::uint8_t* row = source.constScanLine(y);
      std::uint8_t* at = padded.data();
      for (int k = 0; k < reach; ++k, at += kChannels) std::memcpy(at, row, kChannels);
      at = std::copy(row, row + rowBytes, at);
      for (int k = 0; k < reach; ++k, at += kChannels) std::memcpy(at, row + rowBytes - kChannels, kChannels);
    } else {
      // Rows beyond the top and bottom are clamped to the first and last row, repeating the edge
      // as the padding does along the rows.
      for (int k = -reach; k <= reach; ++k)
        taps[std::size_t(k + reach)] = source.constScanLine(std::clamp(y + k, 0, h - 1));
    }
    weighted.Sum(sums.data(), taps.data(), rowBytes);
    RoundToBytes(target.scanLine(y), sums.data(), rowBytes);
  }
}

}  // namespace

QImage BlurImage(const QImage& image, double radius) {
  if (image.isNull()) return image;
  // Premultiplied pixels keep the colours of transparent pixels from bleeding into the blur.
  const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const std::vector<float> kernel = GaussianKernel(radius);
  QImage across(source.size(), QImage::Format_ARGB32_Premultiplied);
  BlurPass(source, across, kernel, true);
  QImage result(source.size(), QImage::Format_ARGB32_Premultiplied);
  BlurPass(across, result, kernel, false);
  return result;
}

QImage CropClamped(const QImage& image, const QRect& area) {
  const QRect part = area.intersected(image.rect());
  if (part.isEmpty()) return QImage();
  return image.copy(part);
}

QImage MakeBlurPicture(const QImage& page, const QRect& area, double radius) {
  const QRect& whole = area;
  if (page.isNull() || whole.isEmpty()) return QImage();
  const double scale = std::min(1.0, double(kMaxBlurPictureSide) / double(std::max(whole.width(), whole.height())));
  // Each side is rounded and kept at least one pixel, so a very thin area still yields a picture.
  const QSize size(std::max(1, int(std::lround(whole.width() * scale))),
                   std::max(1, int(std::lround(whole.height() * scale))));
  QImage picture(size, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);

  const QRect part = whole.intersected(page.rect());
  // An area that lies entirely off the page yields a fully transparent picture of its size.
  if (part.isEmpty()) return picture;
  const QImage blurred = BlurImage(page.copy(part), radius);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // Places the on-page part at its offset from the area, with both offset and size multiplied by
  // the scale.
  const QRectF place((part.x() - whole.x()) * scale, (part.y() - whole.y()) * scale, part.width() * scale,
                     part.height() * scale);
  painter.drawImage(place, blurred);
  return picture;
}

}  // namespace lc
