// While a Preview or a Publish renders the book, the window takes no editing input: what
// the user types, drags or clicks there reaches neither the book nor the page list, while
// the progress window stays live. Afterwards the window is the user's again.
#include "editor/dialogs/preview_form.h"
#include "editor/dialogs/publish_dialog.h"
#include "editor/jobs/progress_window.h"
#include "platform/thumbs/thumb_geometry.h"
#include "platform/thumbs/thumb_list_view.h"
#include "platform/vector/vect_object.h"
#include "platform/vector/vect_view.h"
#include "tests/editor/mainwindow/main_window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest/QTest>

#include <functional>

namespace {

class JobInputTest : public MainWindowFixture {
 public:
  void SetUp() override {
    InstallViewer();
    InstallDefaultPictures();
    Install("Default/Presenter.html", "<html><head><title>book</title></head><body></body></html>\n");
    QDir().mkpath(Out());
  }

  QString Out() const { return QString::fromStdString(FTemp / "out"); }
  // Publishes as an HTML book named "book" into Out() once the Publish dialog shows.
  void PublishHtmlWhenAsked() const {
    WhenShown<TfrmPublish>([out = Out()](TfrmPublish& dialog) {
      dialog.rbhtml->setChecked(true);
      dialog.edtSavePath->setText(out);
      dialog.edtFileName->setText("book");
      dialog.edtHtmlTitle->setText("Book");
      dialog.btnOK->click();
    });
  }
  ScriptedDialogs& Dialogs() { return FDialogs; }

  // The page list's pages by picture name, in book order.
  static QStringList Order(Tfrmleafcast& form) {
    QStringList pages;
    for (int i = 0; i < form.FStepList.StepCount(); ++i)
      pages << QFileInfo(form.FStepList.GetStep(i)->FPath).baseName();
    return pages;
  }

  static QPoint Thumb(Tfrmleafcast& form, int index) {
    return lc::ThumbRect(form.ievMleft->thumbGeometry(), index, form.ievMleft->scrollOffset()).center();
  }

  // What a user does to the book in the window: types a description, drags the first page
  // below the second, presses Del in the page list, turns the wheel over the transition
  // time and drags across the editor view where the box is.
  static void EditEverything(Tfrmleafcast& form) {
    form.mmoDescription->setFocus();
    QTest::keyClicks(form.mmoDescription, "typed during the job");
    QWidget* list = form.ievMleft->viewport();
    const QPoint first = Thumb(form, 0);
    const QPoint below = Thumb(form, 1) + QPoint(0, 60);
    QTest::mousePress(list, Qt::LeftButton, {}, first);
    QTest::mouseMove(list, first + QPoint(0, 12));
    QTest::mouseMove(list, below);
    QTest::mouseRelease(list, Qt::LeftButton, {}, below);
    form.ievMleft->setFocus();
    QTest::keyClick(form.ievMleft, Qt::Key_Delete);
    const QPoint middle = form.cbbTransitionTime->rect().center();
    QWheelEvent wheel(middle, form.cbbTransitionTime->mapToGlobal(middle), {}, {0, -120}, Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(form.cbbTransitionTime, &wheel);
    QWidget* view = form.ievPreview->viewport();
    const QPoint box = form.ievPreview->pageToView(QPointF(100, 100)).toPoint();
    QTest::mousePress(view, Qt::LeftButton, {}, box);
    QTest::mouseMove(view, box + QPoint(40, 40));
    QTest::mouseRelease(view, Qt::LeftButton, {}, box + QPoint(40, 40));
  }
};

TEST_F(JobInputTest, TheBookTakesNoEditWhileAPassRunsAndTheProgressWindowStaysLive) {
  struct Job {
    const char* what;
    std::function<void(JobInputTest&, Tfrmleafcast&)> run;
  };
  const Job jobs[] = {
      {"preview",
       [](JobInputTest&, Tfrmleafcast& form) {
         WhenShown<TfrmPreview>([](TfrmPreview& preview) { preview.btnOK->click(); });
         form.actSelectTemplate->trigger();
       }},
      {"publish",
       [](JobInputTest& t, Tfrmleafcast& form) {
         t.PublishHtmlWhenAsked();
         t.Dialogs().MessageAnswers = {MessageAnswer::Yes};
         form.actPublish->trigger();
       }},
  };
  for (const Job& job : jobs) {
    SCOPED_TRACE(job.what);
    FForm.reset();
    Tfrmleafcast& form = StartWithBook();
    form.ShowFolder = [](const QString&) {};
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.ievMleft->selectWithoutEvent(0);
    form.ievMleftImageSelect(0);
    const lc::TStepItems page1 = *form.FStepList.GetStep(0);
    const int transitionTime = form.cbbTransitionTime->currentIndex();

    // Once the job shows its progress, the user goes at the window, then closes the
    // progress window.
    bool edited = false;
    bool progressClosed = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
      TfrmProgress* progress = frmProgress();
      if (edited || !progress || !progress->isVisible()) return;
      edited = true;
      EditEverything(form);
      progressClosed = progress->close();
    });
    user.start(0);
    job.run(*this, form);
    user.stop();

    ASSERT_TRUE(edited) << "the job ended before the user could act";
    EXPECT_TRUE(progressClosed);
    EXPECT_EQ(Order(form), QStringList({"1", "2"}));
    EXPECT_EQ(form.ievMleft->imageCount(), 2);
    const lc::TStepItems& after = *form.FStepList.GetStep(0);
    EXPECT_EQ(after.FDescription, page1.FDescription);
    EXPECT_EQ(form.mmoDescription->toPlainText(), page1.FDescription);
    ASSERT_EQ(after.VectCount(), 1);
    EXPECT_EQ(after.GetVect(0)->FLeft, page1.GetVect(0)->FLeft);
    EXPECT_EQ(after.GetVect(0)->FTop, page1.GetVect(0)->FTop);
    EXPECT_EQ(form.cbbTransitionTime->currentIndex(), transitionTime);
    EXPECT_FALSE(form.FModified);

    // The window is the user's again.
    form.mmoDescription->setFocus();
    QTest::keyClicks(form.mmoDescription, "!");
    EXPECT_EQ(form.FStepList.GetStep(0)->FDescription, page1.FDescription + "!");
    EXPECT_TRUE(form.FModified);
    EXPECT_TRUE(form.actSelectTemplate->isEnabled());
  }
}

// After a pass the editor view shows the page selected in the list, not the last page of
// the book: already when Publish opens the folder it offers, and after the run.
TEST_F(JobInputTest, AfterPublishingTheViewShowsTheSelectedPage) {
  Tfrmleafcast& form = StartWithBook();
  form.ievMleft->selectWithoutEvent(0);
  form.ievMleftImageSelect(0);
  const std::shared_ptr<lc::TStepItems> first = form.FStepList.GetStep(0);
  std::shared_ptr<lc::TStepItems> shownAtTheQuestion;
  int objectsAtTheQuestion = -1;
  // Yes to the offer of the folder: the folder is shown while the run still goes on.
  form.ShowFolder = [&](const QString&) {
    shownAtTheQuestion = form.FCurrentStep;
    objectsAtTheQuestion = form.ievPreview->document().objectCount();
  };
  PublishHtmlWhenAsked();
  FDialogs.MessageAnswers = {MessageAnswer::Yes};
  form.actPublish->trigger();

  ASSERT_EQ(FDialogs.Log.size(), 1u) << "the offer to open the folder";
  EXPECT_EQ(shownAtTheQuestion, first);
  EXPECT_EQ(objectsAtTheQuestion, 1) << "page 1 holds the box";
  EXPECT_EQ(form.ievMleft->selectedIndex(), 0);
  EXPECT_EQ(form.FCurrentStep, first);
  EXPECT_EQ(form.ievPreview->document().objectCount(), 1);
}

}  // namespace
