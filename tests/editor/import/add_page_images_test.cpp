#include "editor/import/add_page_images.h"

#include "editor/book/step_items.h"
#include "editor/book/step_list.h"
#include "platform/thumbs/thumb_list_view.h"
#include "platform/vector/vect_view.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One page per accepted picture, in list order, with the new-page values and a thumbnail
// made from the picture; the main window's part runs once, after the last page.
TEST(AddPageImages, MakesOnePageAndThumbnailPerPicture)
{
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
    std::shared_ptr<lc::TStepItems> current;
    lc::ThumbListView thumbs;
    lc::VectView preview;
    int afterAdding = 0;
    int pagesWhenDone = 0;
    TPageImagesTarget target{steps, current, thumbs, preview, "Intro", [&] {
                                 ++afterAdding;
                                 pagesWhenDone = steps.StepCount();
                             }};

    AddPageImages(files, target);

    const QStringList taken{files[0], files[1], files[5]};
    ASSERT_EQ(steps.StepCount(), 3);
    ASSERT_EQ(thumbs.imageCount(), 3);
    EXPECT_EQ(afterAdding, 1);
    EXPECT_EQ(pagesWhenDone, 3);
    EXPECT_EQ(current, steps.GetStep(2));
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

}  // namespace
