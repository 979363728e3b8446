#include "editor/import/add_page_images.h"

#include "editor/book/step_items.h"
#include "editor/book/step_list.h"
#include "editor/import/page_images.h"
#include "platform/thumbs/thumb_list_view.h"
#include "platform/vector/vect_view.h"

namespace {

// Like the list's own thumbnails: shrunk to fit the box, never enlarged.
QImage ThumbPicture(const QImage& Picture, QSize Box)
{
    if (Picture.width() > Box.width() || Picture.height() > Box.height())
        return Picture.scaled(Box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return Picture;
}

}  // namespace

void AddPageImages(const QStringList& Files, TPageImagesTarget& Target)
{
    const lc::ThumbGeometry& Geometry = Target.ievMleft.thumbGeometry();
    const QSize ThumbBox(Geometry.thumbWidth, Geometry.thumbHeight);
    for (const QString& FileName : Files) {
        if (!IsPageImageFile(FileName))
            continue;
        auto Step = std::make_shared<lc::TStepItems>();
        Step->FPath = FileName;
        Step->FPlayName.clear();
        Step->FPlayTime = 0;
        Step->FEffectIndex = 1;
        Step->FRetainTime = 3;
        Step->FTransitionTime = 2;
        Step->FDescription = Target.Description;

        Target.ievMleft.appendImage(QString());
        const int k = Target.ievMleft.imageCount() - 1;
        // The picture is read once, into the editor view; the thumbnail is made from it.
        Target.ievPreview.loadPicture(FileName);
        const QImage& Picture = Target.ievPreview.document().picture();
        lc::ThumbItem& Thumb = Target.ievMleft.item(k);
        Thumb.picture = ThumbPicture(Picture, ThumbBox);

        Target.FCurrentStep = Step;
        Target.FStepList.AddStep(Step);

        Thumb.fileName = FileName;
        Thumb.infoText = QStringLiteral("page %1").arg(k + 1).trimmed();
        if (Target.PageAdded)
            Target.PageAdded(k);
    }
    Target.ievMleft.viewport()->update();
    if (Target.AfterAdding)
        Target.AfterAdding();
}
