#include "platform/vector/blur.h"

#include <gtest/gtest.h>

namespace lc {
namespace {

QImage HalfBlackHalfWhite(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w / 2; ++x)
            image.setPixelColor(x, y, Qt::black);
    return image;
}

TEST(Blur, SoftensEdgesAndKeepsFlatAreas)
{
    QImage flat(30, 30, QImage::Format_RGB32);
    flat.fill(QColor(40, 90, 200));
    const QImage blurredFlat = BlurImage(flat, kBlurRadius);
    EXPECT_EQ(blurredFlat.size(), flat.size());
    EXPECT_EQ(blurredFlat.pixelColor(0, 0).rgb(), QColor(40, 90, 200).rgb());
    EXPECT_EQ(blurredFlat.pixelColor(15, 15).rgb(), QColor(40, 90, 200).rgb());

    const QImage edge = BlurImage(HalfBlackHalfWhite(80, 4), kBlurRadius);
    const int left = edge.pixelColor(38, 2).red();
    const int right = edge.pixelColor(41, 2).red();
    EXPECT_GT(left, 40);
    EXPECT_LT(right, 215);
    EXPECT_LT(left, right);
    EXPECT_EQ(edge.pixelColor(0, 2).red(), 0); // far from the edge stays dark
}

TEST(Blur, CropIsClampedToThePicture)
{
    const QImage page = HalfBlackHalfWhite(100, 50);
    struct Case {
        QRect area;
        QSize expected;
    };
    const Case cases[] = {
        {QRect(10, 10, 20, 20), QSize(20, 20)},
        {QRect(-10, -5, 30, 20), QSize(20, 15)},
        {QRect(90, 40, 30, 30), QSize(10, 10)},
        {QRect(200, 200, 10, 10), QSize(0, 0)}, // nothing on the picture: a null image
    };
    for (const Case& c : cases)
        EXPECT_EQ(CropClamped(page, c.area).size(), c.expected) << c.area.x();
}

TEST(Blur, PictureCoversTheWholeAreaAndLeavesTheOffPagePartClear)
{
    const QImage page = HalfBlackHalfWhite(100, 50);
    const QImage picture = MakeBlurPicture(page, QRect(80, 30, 40, 40));
    ASSERT_EQ(picture.size(), QSize(40, 40));
    EXPECT_EQ(picture.pixelColor(5, 5).alpha(), 255);     // on the page
    EXPECT_EQ(picture.pixelColor(30, 5).alpha(), 0);      // right of the page
    EXPECT_EQ(picture.pixelColor(5, 30).alpha(), 0);      // below the page

    const QImage away = MakeBlurPicture(page, QRect(500, 500, 8, 8));
    ASSERT_EQ(away.size(), QSize(8, 8));
    EXPECT_EQ(away.pixelColor(4, 4).alpha(), 0);

    EXPECT_TRUE(MakeBlurPicture(QImage(), QRect(0, 0, 8, 8)).isNull());
    // An absurd area from a damaged file stays within a sane size.
    const QImage huge = MakeBlurPicture(page, QRect(0, 0, 2000000, 10));
    EXPECT_LE(huge.width(), 4096);
}

} // namespace
} // namespace lc
