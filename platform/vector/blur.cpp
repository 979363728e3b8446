#include "platform/vector/blur.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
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

// One pass along rows (horizontal) or columns over premultiplied ARGB pixels. The rows are
// looked up once: asking the picture for a row at every tap cost more than the sums.
void BlurPass(const QImage& source, QImage& target, const std::vector<float>& kernel,
              bool horizontal)
{
    const int reach = int(kernel.size() / 2);
    const int w = source.width();
    const int h = source.height();
    const int lines = horizontal ? h : w;
    const int length = horizontal ? w : h;
    std::vector<const QRgb*> in(static_cast<std::size_t>(h));
    std::vector<QRgb*> out(static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        in[std::size_t(y)] = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        out[std::size_t(y)] = reinterpret_cast<QRgb*>(target.scanLine(y));
    }
    for (int line = 0; line < lines; ++line) {
        for (int i = 0; i < length; ++i) {
            float acc[4] = {0, 0, 0, 0};
            for (int k = -reach; k <= reach; ++k) {
                const int j = std::clamp(i + k, 0, length - 1);
                const QRgb p = horizontal ? in[std::size_t(line)][j] : in[std::size_t(j)][line];
                const float wgt = kernel[std::size_t(k + reach)];
                acc[0] += wgt * float(qAlpha(p));
                acc[1] += wgt * float(qRed(p));
                acc[2] += wgt * float(qGreen(p));
                acc[3] += wgt * float(qBlue(p));
            }
            auto channel = [](float v) { return std::clamp(int(std::lround(v)), 0, 255); };
            const QRgb px = qRgba(channel(acc[1]), channel(acc[2]), channel(acc[3]), channel(acc[0]));
            if (horizontal)
                out[std::size_t(line)][i] = px;
            else
                out[std::size_t(i)][line] = px;
        }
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
