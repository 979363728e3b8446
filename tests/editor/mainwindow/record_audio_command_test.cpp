// Record Audio in the main window: the dialog works on the window's book and music
// folder, and the description box follows the selected page afterwards.
#include "editor/dialogs/record_audio_dialog.h"
#include "platform/thumbs/thumb_list_view.h"
#include "tests/editor/dialogs/fake_audio.h"
#include "tests/editor/mainwindow/main_window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

namespace {

// Drives the main window's Record Audio command with fake audio components placed in FAudio. Each
// test queues a zero-delay timer and then triggers actRecord. Because the dialog is modal, the
// timer fires inside the dialog's own event loop, where the lambda finds it as the active modal
// widget and works its controls; the checks run once trigger returns. Recording onto the second
// page must leave an mp3 in FMusicDir, a play time, the spoken description and FModified set,
// while closing with OK and no recording must leave FModified false.
class RecordAudioCommandTest : public MainWindowFixture {};

TEST_F(RecordAudioCommandTest, OpensTheDialogOnTheBookAndShowsTheSelectedPagesDescriptionAfterwards) {
  Tfrmleafcast& form = Start();
  auto audio = std::make_unique<fake_audio::Components>();
  // The reference stays usable after the move into form.FAudio, so the lambda can reach the last
  // recorder and encoder the dialog created.
  fake_audio::Components& fake = *audio;
  form.FAudio = std::move(audio);
  EXPECT_FALSE(form.actRecord->isEnabled());  // no pages yet

  for (int i = 0; i < 2; ++i) {
    auto step = std::make_shared<lc::TStepItems>();
    step->FPath = QString::fromStdString(Data("page" + std::to_string(i) + ".jpg"));
    form.FStepList.AddStep(step);
    form.ievMleft->appendImage(step->FPath);
    form.ievMleft->item(i).infoText = QStringLiteral("page %1").arg(i + 1);
  }
  // Page 1 is selected without an imageSelect signal, so any imageSelect the spy later counts
  // comes from the command itself.
  form.ievMleft->selectWithoutEvent(1);
  form.UpdatePageActions();
  ASSERT_TRUE(form.actRecord->isEnabled());
  QSignalSpy pageSelections(form.ievMleft, &lc::ThumbListView::imageSelect);

  int lines = 0;
  bool modal = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<TfrmRecordAudio*>(QApplication::activeModalWidget());
    if (!dialog) return;
    modal = dialog->isModal();
    lines = dialog->cbbfile->count();
    dialog->cbbfile->setCurrentIndex(1);
    dialog->cbbfileChange();
    dialog->mmodesc->setPlainText(QStringLiteral("Second page, spoken"));
    dialog->btnRecord->click();
    // The byte count is set before OK stops the recording; the play time of 2 checked below rests
    // on it.
    fake.LastRecorder->Bytes = 176400 * 2;
    dialog->btnOK->click();  // stops the recording; closes once it is encoded
    // OK only closes the dialog after encoding, so the encoder is finished here by hand.
    fake.LastEncoder->Finish();
  });
  form.actRecord->trigger();

  EXPECT_TRUE(modal);
  EXPECT_EQ(lines, 2);
  ASSERT_EQ(pageSelections.count(), 1);
  EXPECT_EQ(pageSelections[0][0].toInt(), 1);
  const lc::TStepItems& second = *form.FStepList.GetStep(1);
  // Page index 1 gives the file name "Slide 1.mp3" inside the window's music folder.
  EXPECT_EQ(second.FPlayName, form.FMusicDir + QStringLiteral("/Slide 1.mp3"));
  EXPECT_EQ(second.FPlayTime, 2);
  EXPECT_EQ(fake_audio::Content(second.FPlayName), QStringLiteral("mp3 from wav 1"));
  EXPECT_EQ(form.mmoDescription->toPlainText(), QStringLiteral("Second page, spoken"));
  // A new narration is a change that opening another project must ask about.
  EXPECT_TRUE(form.FModified);
}

TEST_F(RecordAudioCommandTest, ClosingTheDialogWithoutChangesLeavesTheBookUnchanged) {
  Tfrmleafcast& form = Start();
  form.FAudio = std::make_unique<fake_audio::Components>();
  auto step = std::make_shared<lc::TStepItems>();
  step->FPath = QString::fromStdString(Data("page0.jpg"));
  form.FStepList.AddStep(step);
  form.ievMleft->appendImage(step->FPath);
  form.ievMleft->selectWithoutEvent(0);
  form.UpdatePageActions();

  bool shown = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<TfrmRecordAudio*>(QApplication::activeModalWidget());
    if (!dialog) return;
    shown = true;
    dialog->btnOK->click();
  });
  form.actRecord->trigger();

  EXPECT_TRUE(shown);
  EXPECT_FALSE(form.FModified);
}

}  // namespace
