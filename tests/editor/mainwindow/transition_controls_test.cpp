// The right panel as the user works it: choosing an effect and times, applying them to
// one page or all, the retain time's edit and up-down, the description, the reset.
#include "tests/editor/mainwindow/main_window_fixture.h"

#include "editor/dialogs/record_audio_dialog.h"
#include "platform/thumbs/thumb_list_view.h"
#include "tests/editor/dialogs/fake_audio.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>
#include <QtTest/QTest>

namespace {

// Works the main window's right panel through its real widgets and checks what reaches the book's
// steps. StartWithPages starts a shown window, saves a 40×30 picture per page into FNormalPicDir,
// adds each one as a step and a thumbnail, and selects the second page without a selection event;
// SelectPage instead emits imageSelect as a click would. Transition holds a step's effect index,
// transition time and retain time, so Pages can compare every page of the book in one EXPECT_EQ,
// and operator<< prints it when that fails. Some tests read UserConfig.xml under WorkDir to see
// whether a preview was written.
struct Transition {
  int effect, time, retain;
  bool operator==(const Transition&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Transition& t) {
  return out << '{' << t.effect << ", " << t.time << ", " << t.retain << '}';
}

// A started window with a book of `pages` pages, its second page selected.
class TransitionControlsTest : public MainWindowFixture {
 protected:
  Tfrmleafcast& StartWithPages(int pages) {
    InstallViewer();
    Tfrmleafcast& form = Start();
    form.show();
    for (int i = 1; i <= pages; ++i) {
      const QString picture = form.FNormalPicDir + QStringLiteral("/%1.jpg").arg(i);
      QImage(40, 30, QImage::Format_RGB32).save(picture);
      auto step = std::make_shared<lc::TStepItems>();
      step->FPath = picture;
      form.FStepList.AddStep(step);
      form.ievMleft->appendImage(picture);
    }
    // With zero or one page nothing is selected, so those windows start with no page to apply to.
    if (pages > 1) form.ievMleft->selectWithoutEvent(1);
    form.UpdatePageActions();
    return form;
  }

  // The user clicks a thumbnail.
  static void SelectPage(Tfrmleafcast& form, int index) {
    // Selecting quietly and then emitting imageSelect mimics a click, so the window's selection
    // handler runs as it would for one.
    form.ievMleft->selectWithoutEvent(index);
    emit form.ievMleft->imageSelect(index);
  }

  static Transition Of(const lc::TStepItems& step) {
    return {step.FEffectIndex, step.FTransitionTime, step.FRetainTime};
  }
  static std::vector<Transition> Pages(const Tfrmleafcast& form) {
    std::vector<Transition> pages;
    for (const auto& step : form.FStepList.FSteps) pages.push_back(Of(*step));
    return pages;
  }

  // Only moves the controls and stores nothing; timeIndex is a combo row, so row 9 reads "10
  // seconds" and is stored as 10.
  static void Choose(Tfrmleafcast& form, int effect, int timeIndex, int retain) {
    form.lstEffectLists->setCurrentRow(effect);
    form.cbbTransitionTime->setCurrentIndex(timeIndex);
    form.udTime->setValue(retain);
  }
};

// The transition every step holds when added, before anything is applied to it.
const Transition kNew{1, 2, 3};

}  // namespace

TEST_F(TransitionControlsTest, ApplyToTheSelectedPageOrToAllPages) {
  Tfrmleafcast& form = StartWithPages(3);
  // "[39] Gradually from right to left display", "10 seconds", retain 7.
  Choose(form, 38, 9, 7);
  EXPECT_EQ(form.lstEffectLists->currentItem()->text(), "[39] Gradually from right to left display");
  EXPECT_EQ(form.cbbTransitionTime->currentText(), "10 seconds");
  EXPECT_EQ(Pages(form), (std::vector<Transition>{kNew, kNew, kNew})) << "choosing stores nothing";
  EXPECT_FALSE(form.FModified);

  form.btnSelectpic->click();
  EXPECT_EQ(Pages(form), (std::vector<Transition>{kNew, {38, 10, 7}, kNew}));
  EXPECT_TRUE(form.FModified);

  // Cleared so the next check shows that applying to all pages sets it again.
  form.FModified = false;
  Choose(form, 0, 0, 2);
  form.btnAllPic->click();
  EXPECT_EQ(Pages(form), (std::vector<Transition>{{0, 1, 2}, {0, 1, 2}, {0, 1, 2}}));
  EXPECT_TRUE(form.FModified);

  // Nothing chosen: no effect, and the transition time falls back to 2 seconds.
  form.lstEffectLists->setCurrentRow(-1);
  form.cbbTransitionTime->setCurrentIndex(-1);
  form.actApplyall->trigger();
  EXPECT_EQ(Pages(form), (std::vector<Transition>{{-1, 2, 2}, {-1, 2, 2}, {-1, 2, 2}}));
}

TEST_F(TransitionControlsTest, ApplyingWithoutAPageToApplyToChangesNothing) {
  {
    Tfrmleafcast& form = StartWithPages(0);
    EXPECT_FALSE(form.actApplySelect->isEnabled());
    // The slots are called directly, past the disabled action, so they must find no page by
    // themselves and do nothing.
    form.actApplySelectExecute();
    form.actApplyallExecute();
    form.udTime->stepUp();
    EXPECT_FALSE(form.FModified);
    // FCurrentStep is a step of the window itself; it keeps effect 1 because nothing was applied
    // to it.
    EXPECT_EQ(form.FCurrentStep->FEffectIndex, 1) << "the window's own empty page is no page of the book";
  }
  Tfrmleafcast& form = StartWithPages(2);
  // With the selection cleared, applying and stepping the retain time must leave both pages at
  // kNew.
  form.ievMleft->selectWithoutEvent(-1);
  Choose(form, 5, 5, 9);
  form.actApplySelect->trigger();
  form.udTime->stepUp();
  EXPECT_EQ(Pages(form), (std::vector<Transition>{kNew, kNew}));
  EXPECT_FALSE(form.FModified);
}

TEST_F(TransitionControlsTest, RetainTimeTakesDigitsAndTheUpDownStoresAtOnce) {
  Tfrmleafcast& form = StartWithPages(2);
  form.udTime->setValue(3);
  form.udTime->setFocus();
  form.edttime->selectAll();
  // Keys go to the up-down while its edit holds the text, and only digits survive: "x1-b2 ."
  // replaces the selected 3 with "12", and "a+" adds nothing.
  QTest::keyClicks(form.udTime, "x1-b2 .");
  EXPECT_EQ(form.edttime->text(), "12");
  QTest::keyClicks(form.edttime, "a+");
  EXPECT_EQ(form.edttime->text(), "12");
  QTest::keyClick(form.udTime, Qt::Key_Backspace);
  EXPECT_EQ(form.edttime->text(), "1");
  EXPECT_EQ(Pages(form)[1], kNew) << "typing alone changes no page";

  form.edttime->selectAll();
  QTest::keyClicks(form.udTime, "9");
  // Up steps the typed 9 to 10 and stores it into the selected second page at once, which sets
  // FModified.
  QTest::keyClick(form.udTime, Qt::Key_Up);
  EXPECT_EQ(Pages(form), (std::vector<Transition>{kNew, {1, 2, 10}}));
  EXPECT_TRUE(form.FModified);

  form.udTime->setValue(2);
  // Stepping down from 2 stays at 2, and the page ends with a retain time of 2 as well.
  form.udTime->stepDown();
  EXPECT_EQ(form.udTime->value(), 2) << "never below 2 seconds";
  EXPECT_EQ(Pages(form)[1].retain, 2);
}

TEST_F(TransitionControlsTest, DescriptionGoesToTheSelectedPageOnly) {
  Tfrmleafcast& form = StartWithPages(2);
  // Text typed while the second page is selected lands there; after the first page is selected,
  // new text lands only on the first.
  form.mmoDescription->setPlainText("Second page\nwith two lines");
  form.ievMleft->selectWithoutEvent(0);
  form.mmoDescription->setPlainText("First page");
  EXPECT_EQ(form.FStepList.GetStep(0)->FDescription, "First page");
  EXPECT_EQ(form.FStepList.GetStep(1)->FDescription, "Second page\nwith two lines");

  // With no selection the text reaches neither the book nor FCurrentStep, which keeps
  // "Description".
  form.ievMleft->selectWithoutEvent(-1);
  form.mmoDescription->setPlainText("no page");
  EXPECT_EQ(form.FStepList.GetStep(0)->FDescription, "First page");
  EXPECT_EQ(form.FCurrentStep->FDescription, "Description");
}

TEST_F(TransitionControlsTest, ResetPutsTheControlsBack) {
  Tfrmleafcast& form = StartWithPages(2);
  const std::string config = WorkDir() + "effectpreview/files/userconfig/UserConfig.xml";
  // The preview config is read beforehand, so an unchanged file shows the reset wrote no preview.
  const std::string before = ReadFile(config);
  Choose(form, 30, 8, 40);
  form.tbZoom->setValue(250);
  // Expected afterwards: "3 seconds", retain 2, zoom 100 and effect row 2, with no page touched.
  form.ResetEffectControls();
  EXPECT_EQ(form.cbbTransitionTime->currentText(), "3 seconds");
  EXPECT_EQ(form.udTime->value(), 2);
  EXPECT_EQ(form.tbZoom->value(), 100);
  EXPECT_EQ(form.lstEffectLists->currentItem()->text(), "[03] Erased from the upper left corner");
  EXPECT_EQ(ReadFile(config), before) << "a reset plays no preview";
  EXPECT_EQ(Pages(form), (std::vector<Transition>{kNew, kNew}));
}

TEST_F(TransitionControlsTest, HintNamesTheEffectUnderThePointer) {
  Tfrmleafcast& form = StartWithPages(1);
  QListWidget& list = *form.lstEffectLists;
  for (int row : {4, 0, 12}) {
    list.scrollToItem(list.item(row));
    const QPoint at = list.visualItemRect(list.item(row)).center();
    QMouseEvent move(QEvent::MouseMove, at, list.viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &move);
    EXPECT_EQ(list.toolTip().toStdString(), list.item(row)->text().toStdString()) << row;
  }
  // A point outside the list's items leaves the last hint, row 12, in place.
  form.lstEffectListsMouseMove(QPoint(-5, -5));
  EXPECT_EQ(list.toolTip().toStdString(), list.item(12)->text().toStdString()) << "no item there: the hint stays";
}

TEST_F(TransitionControlsTest, SelectingAPageShowsItsSettingsAndItsDescriptionComesBack) {
  Tfrmleafcast& form = StartWithPages(2);
  *form.FStepList.GetStep(1) = [&] {
    lc::TStepItems second = *form.FStepList.GetStep(1);
    second.FEffectIndex = 38;
    second.FTransitionTime = 10;
    second.FRetainTime = 12;
    return second;
  }();
  SelectPage(form, 0);
  form.mmoDescription->setPlainText("Welcome\nto the first page");

  SelectPage(form, 1);
  EXPECT_EQ(form.mmoDescription->toPlainText(), "Description");
  EXPECT_EQ(form.lstEffectLists->currentRow(), 38);
  EXPECT_EQ(form.cbbTransitionTime->currentText(), "10 seconds");
  EXPECT_EQ(form.udTime->value(), 12);
  // The preview shows the page's transition.
  const std::string config = ReadFile(WorkDir() + "effectpreview/files/userconfig/UserConfig.xml");
  // Selecting the page writes its effect 38 and time 10 into the preview config under WorkDir.
  EXPECT_NE(config.find("<SpecialEfficacy>38</SpecialEfficacy>"), std::string::npos) << config;
  EXPECT_NE(config.find("<TransitionTime>10</TransitionTime>"), std::string::npos) << config;

  SelectPage(form, 0);
  EXPECT_EQ(form.mmoDescription->toPlainText(), "Welcome\nto the first page");
  EXPECT_EQ(form.FStepList.GetStep(0)->FDescription, "Welcome\nto the first page");
  EXPECT_EQ(form.FStepList.GetStep(1)->FDescription, "Description");
  EXPECT_EQ(Pages(form), (std::vector<Transition>{kNew, {38, 10, 12}})) << "showing a page changes none";
}

TEST_F(TransitionControlsTest, RemovingAllPagesResetsTheControls) {
  Tfrmleafcast& form = StartWithPages(2);
  Choose(form, 20, 7, 30);
  // The queued Yes answers the message box that actRemoveAll shows before removing the pages.
  FDialogs.MessageAnswers.push_back(MessageAnswer::Yes);
  form.actRemoveAll->trigger();
  EXPECT_EQ(form.FStepList.StepCount(), 0);
  EXPECT_EQ(form.cbbTransitionTime->currentText(), "3 seconds");
  EXPECT_EQ(form.udTime->value(), 2);
  // Row 2 is the same effect row that a reset selects.
  EXPECT_EQ(form.lstEffectLists->currentRow(), 2);
}

// The "Description" tab shows the selected page's description and takes the user's edits;
// the narration dialog shows and edits the same text.
TEST_F(TransitionControlsTest, TheDescriptionTabShowsAndEditsTheSelectedPage) {
  Tfrmleafcast& form = StartWithPages(0);
  EXPECT_EQ(form.pgc1->currentWidget(), form.tsDesc);
  EXPECT_TRUE(form.mmoDescription->isVisible());
  EXPECT_FALSE(form.mmoDescription->isEnabled()) << "no page to describe";

  // The empty window is closed before a second window with two pages is started.
  form.close();
  Tfrmleafcast& book = StartWithPages(2);
  book.FAudio = std::make_unique<fake_audio::Components>();
  book.FStepList.GetStep(0)->FDescription = "Cover";
  SelectPage(book, 0);
  ASSERT_TRUE(book.mmoDescription->isVisible());
  ASSERT_TRUE(book.mmoDescription->isEnabled());
  EXPECT_EQ(book.mmoDescription->toPlainText(), "Cover");
  EXPECT_FALSE(book.FModified) << "showing a page changes nothing";

  // Typing at the end of the text stores the whole edited text on the selected page at once.
  book.mmoDescription->moveCursor(QTextCursor::End);
  QTest::keyClicks(book.mmoDescription, " page");
  EXPECT_EQ(book.FStepList.GetStep(0)->FDescription, "Cover page");
  EXPECT_EQ(book.FStepList.GetStep(1)->FDescription, "Description") << "the other page keeps its own";
  EXPECT_TRUE(book.FModified) << "a typed description is a change to save";

  QString inDialog;
  // The dialog opens on the selected page's edited description, and even closing it with close()
  // carries its text back to the tab and the step.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<TfrmRecordAudio*>(QApplication::activeModalWidget());
    if (!dialog) return;
    inDialog = dialog->mmodesc->toPlainText();
    dialog->mmodesc->setPlainText("Cover, spoken");
    dialog->close();
  });
  book.actRecord->trigger();
  EXPECT_EQ(inDialog, "Cover page");
  EXPECT_EQ(book.mmoDescription->toPlainText(), "Cover, spoken");
  EXPECT_EQ(book.FStepList.GetStep(0)->FDescription, "Cover, spoken");
}
