/*
 * Fills a started main window with a two-page book: two white 400×300 JPEGs saved in FNormalPicDir
 * go through AddPageImages into FStepList and the thumbnail view, then the first page gets one box
 * vector and the page actions are refreshed.
 */
#include "tests/editor/mainwindow/two_page_book.h"

#include "editor/import/add_page_images.h"
#include "editor/mainwindow/frmleafcast.h"
#include "platform/imaging/picture_file.h"
#include "platform/vector/vect_object.h"
#include "tests/editor/book/book_items.h"

#include <QImage>
#include <QStringList>

void AddTwoPageBook(Tfrmleafcast& form) {
  QStringList files;
  for (int i = 1; i <= 2; ++i) {
    QImage page(400, 300, QImage::Format_RGB32);
    page.fill(Qt::white);
    files << form.FNormalPicDir + QStringLiteral("/%1.jpg").arg(i);
    lc::SavePicture(page, files.last(), 100);
  }
  TPageImagesTarget target{form.FStepList, *form.ievMleft, QString(), {}};
  AddPageImages(files, target);
  auto box = lc::MakeItem(lc::VectKind::Box, 50, 50, 150, 150);
  box->FBrushColor = 0x0000FF;
  form.FStepList.GetStep(0)->AddVect(box);
  form.UpdatePageActions();
}
