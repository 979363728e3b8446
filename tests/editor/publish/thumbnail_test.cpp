/*
 * Tests ThumbnailSize and MakeThumbnail. ThumbnailSize scales a page so that square or upright
 * pages are 140 high and wider ones 180 wide, rounding the other side half to even and never below
 * 1; sizes without pixels throw std::invalid_argument. MakeThumbnail writes the scaled picture
 * under the same file name into a folder and appends "path|width|height" to a list, or throws
 * std::runtime_error and leaves the list as it was.
 */
#include "editor/publish/thumbnail.h"

#include "platform/imaging/picture_file.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Example: 800x600 is landscape, so it becomes 180 wide and 600*180/800 = 135 high; upright
// 1034x1462 becomes 140 high and 1034*140/1462 = 99.01, so 99 wide.
TEST(ThumbnailSizeTest, UprightPagesAre140HighAndLandscapeOnes180Wide) {
  struct Case {
    QSize page, thumb;
  };
  for (const Case& c : {
           Case{{1000, 1000}, {140, 140}}, Case{{800, 600}, {180, 135}}, Case{{600, 800}, {105, 140}},
           Case{{100, 50}, {180, 90}},                              // small pages are enlarged too
           Case{{1, 1}, {140, 140}}, Case{{175, 100}, {180, 103}},  // 102.857...
           Case{{200, 5}, {180, 4}},                                // 4.5: halves go to the even neighbour
           Case{{200, 15}, {180, 14}},                              // 13.5
           Case{{5, 280}, {2, 140}},                                // 2.5
           Case{{3, 280}, {2, 140}},                                // 1.5
           Case{{360, 1}, {180, 1}},                                // 0.5 would be no pixel at all
           Case{{100000, 1}, {180, 1}}, Case{{1, 100000}, {1, 140}},
           Case{{1034, 1462}, {99, 140}},  // an A4 page as the renderer writes it
       }) {
    EXPECT_EQ(ThumbnailSize(c.page), c.thumb) << c.page.width() << " x " << c.page.height();
  }
}

// Any zero or negative side is refused before a scale factor is computed.
TEST(ThumbnailSizeTest, APictureWithoutPixelsIsAnErrorNotADivisionByZero) {
  for (const QSize& size : {QSize(0, 0), QSize(0, 100), QSize(100, 0), QSize(-1, 5)})
    EXPECT_THROW(ThumbnailSize(size), std::invalid_argument);
}

TEST(MakeThumbnailTest, WritesThePictureUnderItsNameAndAppendsItsLine) {
  QTemporaryDir dir;
  QImage page(300, 200, QImage::Format_RGB32);
  page.fill(Qt::darkCyan);
  const QString picture = dir.filePath(QStringLiteral("7.jpg"));
  lc::SavePicture(page, picture);
  const QString folder = dir.filePath(QStringLiteral("modepic"));
  ASSERT_TRUE(QDir().mkpath(folder));

  // The earlier entry must stay first; the new line carries the source picture's path, not the
  // thumbnail's.
  QStringList thumbs{QStringLiteral("earlier|1|1")};
  MakeThumbnail(picture, folder, thumbs);  // no trailing "/": one is added
  EXPECT_EQ(thumbs, QStringList({QStringLiteral("earlier|1|1"), picture + QStringLiteral("|180|120")}));
  EXPECT_EQ(QImageReader(folder + QStringLiteral("/7.jpg")).size(), QSize(180, 120));
}

TEST(MakeThumbnailTest, APictureThatCannotBeReadOrWrittenLeavesTheListAlone) {
  QTemporaryDir dir;
  const QString broken = dir.filePath(QStringLiteral("3.jpg"));
  QFile file(broken);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("not a picture");
  file.close();
  QImage page(30, 20, QImage::Format_RGB32);
  page.fill(Qt::white);
  const QString good = dir.filePath(QStringLiteral("4.jpg"));
  lc::SavePicture(page, good);

  QStringList thumbs;
  // Two failures are checked: bytes that are no picture, and an output folder that does not exist.
  EXPECT_THROW(MakeThumbnail(broken, dir.path(), thumbs), std::runtime_error);
  EXPECT_THROW(MakeThumbnail(good, dir.filePath(QStringLiteral("missing")), thumbs), std::runtime_error);
  EXPECT_TRUE(thumbs.isEmpty());
}

}  // namespace
