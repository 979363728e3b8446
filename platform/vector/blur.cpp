#include "platform/vector/blur.h"

#include "platform/imaging/round_to_byte.h"
#include "platform/imaging/weighted_bytes.h"
#include "platform/imaging/weighted_rows.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace lc {
namespace {

constexpr int kMaxBlurPictureSide = 4096;

std::vector<float> GaussianKernel(double radius)
{
    const double sigma = std::max(radius / 2.0, 0.5);
    const int reach = int(std::ceil(3.0 * sigma));
    std::vector<float> kernel(std::size_t(2 * reach + 1));
    double sum = 0.0;
    for (int i = -reach; i <= reach; ++i) {
        const double w = std::exp(-(i * i) / (2.0 * sigma * sigma));
        kernel[std::size_t(i + reach)] = float(w);
        sum += w;
    }
    for (float& w : kernel)
        w = float(w / sum);
    return kernel;
}

constexpr int kChannels = 4;

// One pass along rows (horizontal) or columns over premultiplied ARGB pixels. Every output
// takes the taps in kernel order, the nearest edge pixel standing in beyond the edges; away
// from the edges many outputs are summed at once.
void BlurPass(const QImage& source, QImage& target, const std::vector<float>& kernel, bool horizontal)
{
    const int reach = int(kernel.size() / 2);
    const int w = source.width();
    const int h = source.height();
    const std::size_t rowBytes = std::size_t(w) * kChannels;
    std::vector<float> sums(rowBytes);
    const WeightedRows weighted(kernel);
    std::vector<const std::uint8_t*> taps(kernel.size());
    for (int y = 0; y < h; ++y) {
        std::fill(sums.begin(), sums.end(), 0.0f);
        if (horizontal) {
            const std::uint8_t* row = source.constScanLine(y);
            // Outputs whose taps all fall inside the row: the same sum as down the columns,
            // with the taps a pixel apart instead of a row.
            const int inner = std::min(reach, w);
            const int innerEnd = std::max(inner, w - reach);
            if (innerEnd > inner) {
                for (int k = -reach; k <= reach; ++k)
                    taps[std::size_t(k + reach)] = row + std::size_t(inner + k) * kChannels;
                weighted.Sum(sums.data() + std::size_t(inner) * kChannels, taps.data(),
                             std::size_t(innerEnd - inner) * kChannels);
            }
            // Near the ends, the nearest edge pixel stands in for the taps beyond them.
            const auto nearEnd = [&](int from, int to) {
                for (int x = from; x < to; ++x)
                    for (int k = -reach; k <= reach; ++k)
                        AddWeightedBytes(sums.data() + std::size_t(x) * kChannels,
                                         row + std::size_t(std::clamp(x + k, 0, w - 1)) * kChannels,
                                         kernel[std::size_t(k + reach)], kChannels);
            };
            nearEnd(0, inner);
            nearEnd(innerEnd, w);
        } else {
            for (int k = -reach; k <= reach; ++k)
                taps[std::size_t(k + reach)] = source.constScanLine(std::clamp(y + k, 0, h - 1));
            weighted.Sum(sums.data(), taps.data(), rowBytes);
        }
        RoundToBytes(target.scanLine(y), sums.data(), rowBytes);
    }
}

} // namespace

QImage BlurImage(const QImage& image, double radius)
{
    if (image.isNull())
        return image;
    const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const std::vector<float> kernel = GaussianKernel(radius);
    QImage across(source.size(), QImage::Format_ARGB32_Premultiplied);
    BlurPass(source, across, kernel, true);
    QImage result(source.size(), QImage::Format_ARGB32_Premultiplied);
    BlurPass(across, result, kernel, false);
    return result;
}

QImage CropClamped(const QImage& image, const QRect& area)
{
    const QRect part = area.intersected(image.rect());
    if (part.isEmpty())
        return QImage();
    return image.copy(part);
}

QImage MakeBlurPicture(const QImage& page, const QRect& area, double radius)
{
    const QRect& whole = area;
    if (page.isNull() || whole.isEmpty())
        return QImage();
    const double scale = std::min(1.0, double(kMaxBlurPictureSide) /
                                           double(std::max(whole.width(), whole.height())));
    const QSize size(std::max(1, int(std::lround(whole.width() * scale))),
                     std::max(1, int(std::lround(whole.height() * scale))));
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);

    const QRect part = whole.intersected(page.rect());
    if (part.isEmpty())
        return picture;
    const QImage blurred = BlurImage(page.copy(part), radius);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF place((part.x() - whole.x()) * scale, (part.y() - whole.y()) * scale,
                       part.width() * scale, part.height() * scale);
    painter.drawImage(place, blurred);
    return picture;
}

} // namespace lc
