#include "editor/import/add_page_images.h"

#include "editor/book/step_items.h"
#include "editor/book/step_list.h"
#include "platform/thumbs/thumb_list_view.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One page per accepted picture, in list order, with the new-page values and a thumbnail
// made from the picture; the main window's part runs once, after the last page.
TEST(AddPageImages, MakesOnePageAndThumbnailPerPicture) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QStringList files;
  for (const char* name : {"1.jpg", "2.jpg", "notes.png", "3.jpeg", "x", "10.jpg"}) {
    const QString path = dir.filePath(name);
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(path, "JPEG"));
    files << path;
  }
  lc::TStepList steps;
  lc::ThumbListView thumbs;
  int afterAdding = 0;
  int pagesWhenDone = 0;
  // Every run of pages that went in is told with the pages in the list, which agree.
  QList<int> told;
  TPageImagesTarget target{steps, thumbs, "Intro",
                           [&] {
                             ++afterAdding;
                             pagesWhenDone = steps.StepCount();
                           },
                           [&](int added) {
                             EXPECT_EQ(added, steps.StepCount());
                             EXPECT_EQ(added, thumbs.imageCount());
                             told << added;
                           }};

  EXPECT_EQ(AddPageImages(files, target), 3);

  const QStringList taken{files[0], files[1], files[5]};
  ASSERT_EQ(steps.StepCount(), 3);
  ASSERT_EQ(thumbs.imageCount(), 3);
  EXPECT_EQ(afterAdding, 1);
  EXPECT_EQ(pagesWhenDone, 3);
  ASSERT_FALSE(told.isEmpty());
  EXPECT_EQ(told.last(), 3);
  const QSize box(thumbs.thumbGeometry().thumbWidth, thumbs.thumbGeometry().thumbHeight);
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const lc::TStepItems& step = *steps.GetStep(k);
    EXPECT_EQ(step.FPath, taken[k]);
    EXPECT_TRUE(step.FPlayName.isEmpty());
    EXPECT_EQ(step.FPlayTime, 0);
    EXPECT_EQ(step.FEffectIndex, 1);
    EXPECT_EQ(step.FRetainTime, 3);
    EXPECT_EQ(step.FTransitionTime, 2);
    EXPECT_EQ(step.FDescription, "Intro");
    EXPECT_EQ(thumbs.imageFileName(k), taken[k]);
    EXPECT_EQ(thumbs.item(k).infoText, QStringLiteral("page %1").arg(k + 1));
    const QImage& thumb = thumbs.item(k).picture;
    ASSERT_FALSE(thumb.isNull());
    EXPECT_TRUE(thumb.width() <= box.width() && thumb.height() <= box.height());
    EXPECT_NEAR(double(thumb.width()) / thumb.height(), 4.0 / 3.0, 0.05);
  }
}

// A stop ends the adding between pages: the pages that are in stay, in order, and the main
// window's part still runs.
TEST(AddPageImages, AStopKeepsThePagesAlreadyIn) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QStringList files;
  for (int i = 1; i <= 6; ++i) {
    files << dir.filePath(QStringLiteral("%1.jpg").arg(i));
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(files.last(), "JPEG"));
  }
  lc::TStepList steps;
  lc::ThumbListView thumbs;
  int afterAdding = 0;
  TPageImagesTarget target{
      steps, thumbs, QString(), [&] { ++afterAdding; }, {}, [&] { return steps.StepCount() >= 2; }};

  EXPECT_EQ(AddPageImages(files, target), 2);
  ASSERT_EQ(steps.StepCount(), 2);
  ASSERT_EQ(thumbs.imageCount(), 2);
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(steps.GetStep(k)->FPath, files[k]);
    EXPECT_EQ(thumbs.imageFileName(k), files[k]);
  }
  EXPECT_EQ(afterAdding, 1);
}

}  // namespace
