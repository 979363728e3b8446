// The main window's Preview and Settings commands, run as the user runs them: from the
// window's actions, on a book imported and annotated in the window.
#include "editor/dialogs/option_dialog.h"
#include "editor/dialogs/preview_form.h"
#include "editor/import/add_page_images.h"
#include "editor/widgets/app_title.h"
#include "platform/flash/movie_view.h"
#include "platform/imaging/picture_file.h"
#include "platform/thumbs/thumb_list_view.h"
#include "platform/vector/vect_object.h"
#include "platform/vector/vect_view.h"
#include "tests/editor/book/book_items.h"
#include "tests/editor/mainwindow/main_window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest/QTest>

#include <functional>

namespace {

// Before each test, installs the viewer, the default pictures and eight empty files,
// Templates/template1.jpg to Templates/template8.jpg.
class ViewerCommandsTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    InstallViewer();
    InstallDefaultPictures();
    for (int i = 1; i <= 8; ++i) Install("Templates/template" + std::to_string(i) + ".jpg", "");
  }

  // Joins by plain concatenation, with no separator added, so the argument is written as it
  // follows WorkDir(), e.g. Work("Preview/Presenter.js").
  QString Work(const std::string& relative) const { return QString::fromStdString(WorkDir() + relative); }
};

TEST_F(ViewerCommandsTest, PreviewPlaysTheAnnotatedBookAndRemovesItsFolderAfterwards) {
  Tfrmleafcast& form = StartWithBook();
  ASSERT_TRUE(form.actSelectTemplate->isEnabled());
  QString movie;
  QColor boxPixel;
  // The handler runs while the preview is up, so the movie path and page 1's rendered picture are
  // read before OK is clicked; once trigger returns, the Preview folder is expected to be gone. At
  // 100,100 the pixel lies in the red box: red over 230, green under 30.
  WhenShown<TfrmPreview>([&](TfrmPreview& preview) {
    movie = preview.flsPreview->Movie();
    boxPixel = lc::LoadPicture(Work("Preview/files/normalpic/1.jpg")).pixelColor(100, 100);
    preview.btnOK->click();
  });
  form.actSelectTemplate->trigger();

  EXPECT_EQ(movie, Work("Preview/Presenter.js"));
  EXPECT_GT(boxPixel.red(), 230);
  EXPECT_LT(boxPixel.green(), 30);
  EXPECT_FALSE(QDir(Work("Preview")).exists());
  EXPECT_TRUE(FDialogs.Log.empty());
  // Page 2's thumbnail keeps the page's 4:3 shape: 400 x 300 scaled by 0.45 gives 180 x 135.
  EXPECT_EQ(QImageReader(Work("files/modepic/2.jpg")).size(), QSize(180, 135));
  EXPECT_TRUE(form.actSelectTemplate->isEnabled());
}

TEST_F(ViewerCommandsTest, AfterThePreviewTheViewShowsThePageSelectedInTheList) {
  Tfrmleafcast& form = StartWithBook();
  form.ievMleft->selectWithoutEvent(0);
  // The thumbnail is selected without an event, and the handler is then called directly, so
  // FCurrentStep is page 0 before the preview starts.
  form.ievMleftImageSelect(0);
  ASSERT_EQ(form.FCurrentStep, form.FStepList.GetStep(0));
  WhenShown<TfrmPreview>([](TfrmPreview& preview) { preview.btnOK->click(); });
  form.actSelectTemplate->trigger();

  EXPECT_EQ(form.ievMleft->selectedIndex(), 0);
  EXPECT_EQ(form.FCurrentStep, form.FStepList.GetStep(0));
  // The one object is the red box that AddTwoPageBook draws on the first page.
  EXPECT_EQ(form.ievPreview->document().objectCount(), 1) << "page 1 holds the box";
}

TEST_F(ViewerCommandsTest, APageThatCannotBeRenderedIsReportedAndTheWindowGoesOn) {
  Tfrmleafcast& form = StartWithBook();
  // With page 2's picture gone the render fails: the preview never shows, one error box with the
  // app title names 2.jpg, no Preview folder is left, and the window's commands stay enabled.
  QFile::remove(form.FNormalPicDir + QStringLiteral("/2.jpg"));
  bool previewShown = false;
  WhenShown<TfrmPreview>([&](TfrmPreview& preview) {
    previewShown = true;
    preview.close();
  });
  form.actSelectTemplate->trigger();
  EXPECT_FALSE(previewShown);
  ASSERT_EQ(FDialogs.Log.size(), 1u);
  EXPECT_TRUE(FDialogs.Log[0].Text.contains(QStringLiteral("2.jpg"))) << FDialogs.Log[0].Text.toStdString();
  EXPECT_EQ(FDialogs.Log[0].Caption, QString::fromUtf8(kAppTitle));
  EXPECT_EQ(FDialogs.Log[0].Icon, MessageIcon::Error);
  EXPECT_FALSE(QDir(Work("Preview")).exists());
  EXPECT_TRUE(form.actOption->isEnabled());
}

TEST_F(ViewerCommandsTest, SettingsStoresThePresenterAndWritesTheLogoForTheBook) {
  Tfrmleafcast& form = StartWithBook();
  // The handler types the name and confirms. Afterwards the presenter name is in the global
  // settings, and a 120 x 60 logo.jpg and an author.jpg lie in FLogoDir.
  WhenShown<TfrmOption>([](TfrmOption& option) {
    option.edtname->setText(QStringLiteral("Anna"));
    option.btnOK->click();
  });
  form.actOption->trigger();
  EXPECT_EQ(editor::GlobalSettings->PresenterName, "Anna");
  EXPECT_EQ(QImageReader(form.FLogoDir + QStringLiteral("/logo.jpg")).size(), QSize(120, 60));
  EXPECT_TRUE(QFile::exists(form.FLogoDir + QStringLiteral("/author.jpg")));
}

}  // namespace
