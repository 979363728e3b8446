// The narration dialog's page list, import, deletion, notes and OK.
#include "editor/dialogs/record_audio_dialog.h"
#include "editor/widgets/app_title.h"

#include "common/safe_format.h"
#include "common/ui_strings.h"
#include "editor/book/step_list.h"
#include "editor/dialogs/narration_text.h"
#include "editor/files/narration_files.h"
#include "platform/audio/audio_components.h"
#include "platform/audio/audio_error.h"
#include "platform/thumbs/thumb_list_view.h"
#include "platform/ui/user_dialogs.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

// Maps the combo's index to a step. An empty combo (index -1) or an index at or past the step
// count gives null, so every caller must test the result.
std::shared_ptr<lc::TStepItems> TfrmRecordAudio::Page() const {
  const int k = cbbfile->currentIndex();
  if (k < 0 || k >= FContext.FStepList.StepCount()) return nullptr;
  return FContext.FStepList.GetStep(k);
}

void TfrmRecordAudio::FillPageCombo() {
  cbbfile->clear();
  for (int i = 0; i < FContext.ievMleft.imageCount(); ++i)
    cbbfile->addItem(
        narration::PageLine(i, FContext.FStepList.GetStep(i)->FPlayTime, FContext.ievMleft.item(i).infoText));
  // Reselects the remembered page; because page changes are tied to activated, this selection does
  // not run cbbfileChange.
  cbbfile->setCurrentIndex(FLastPageIndex);
}

void TfrmRecordAudio::ShowCounter(int pageNumber) {
  // Message 39 gets the one-based page number and the total: the third of 8 pages gives 3 and 8.
  lbCount->setText(QString::fromStdString(
      common::FormatText(common::UiStrings.at(39), {std::int64_t{pageNumber}, std::int64_t{cbbfile->count()}})));
}

void TfrmRecordAudio::ShowFirstPage() {
  // With no pages nothing is shown, and the counter keeps its text.
  if (cbbfile->count() == 0) return;
  cbbfile->setCurrentIndex(0);
  ShowCounter(1);
  const auto first = FContext.FStepList.GetStep(0);
  lbTime->setText(narration::FormatSeconds(first->FPlayTime));
  mmodesc->setPlainText(first->FDescription);
}

void TfrmRecordAudio::cbbfileChange() {
  const int k = cbbfile->currentIndex();
  ShowCounter(k + 1);
  if (wvtWavOut->Status() != lc::audio::AudioStatus::Idle || FTakeOpen) {
    // A running or unencoded recording is ended through the Stop Record handler before the new
    // page is shown.
    btnStopRecordClick();
    FRecording = false;
  }
  if (dxdtplay->Status() != lc::audio::AudioStatus::Idle) {
    // After playback stops, UpdatePlayButtons at the end turns Play, Stop and Delete back on if
    // the new page has sound.
    dxdtplay->StopNoWait();
    EnablePlayButtons(false);
    EnableRecordButtons();
  }
  // Pause and resume share the play button's place, so showing only Play resets that spot.
  btnResumePlay->hide();
  btnPausePlay->hide();
  btnPlayAudio->show();
  if (const auto page = Page()) {
    lbTime->setText(narration::FormatSeconds(page->FPlayTime));
    mmodesc->setPlainText(page->FDescription);
  }
  // The callback is optional; without it the editor is not moved to the page.
  if (FContext.ievMleftImageSelect) FContext.ievMleftImageSelect(k);
  UpdatePlayButtons();
}

void TfrmRecordAudio::EnableRecordButtons() {
  btnRecord->setEnabled(true);
  btnImportaudio->setEnabled(true);
  btnStopRecord->setEnabled(true);
}

void TfrmRecordAudio::EnablePlayButtons(bool on) {
  for (QPushButton* button : {btnPlayAudio, btnPausePlay, btnResumePlay, btnDelete, btnStopPlay})
    button->setEnabled(on);
}

void TfrmRecordAudio::UpdatePlayButtons() {
  const auto page = Page();
  // A play time of 0 means no narration: Play, Stop and Delete are disabled.
  const bool hasSound = page && page->FPlayTime != 0;
  for (QPushButton* button : {btnPlayAudio, btnStopPlay, btnDelete}) button->setEnabled(hasSound);
}

void TfrmRecordAudio::btnImportaudioClick() {
  const int k = cbbfile->currentIndex();
  const auto page = Page();
  if (!page) return;
  FileDialogRequest request;
  request.Filter = QStringLiteral("Mp3 File(*.mp3)|*.mp3");
  const QStringList chosen = FContext.Dialogs.OpenFileNames(this, request);
  if (chosen.isEmpty()) return;
  const QString source = chosen.constFirst();
  const QString target = narration::NarrationFile(FContext.FMusicDir, k, FContext.FStepList, *page);
  const bool hadNarration = !page->FPlayName.isEmpty();
  // The question is asked only when the page already names a narration, and No returns before
  // anything is stopped or discarded.
  if (hadNarration && FContext.Dialogs.ShowMessage(this, narration::UiText(15), ApplicationTitle(),
                                                   MessageButtons::YesNo, MessageIcon::Question) != MessageAnswer::Yes)
    return;

  // Nothing may still be writing into the music folder: a running encoding is finished,
  // a recording that was never stopped is dropped.
  FinishEncoding();
  if (wvtWavOut->Status() != lc::audio::AudioStatus::Idle || FTakeOpen) DiscardRecording();
  std::int32_t seconds = 0;
  try {
    // The length is read before copying, so a file the audio library rejects leaves the target and
    // the page untouched.
    seconds = FContext.Audio.Mp3Seconds(source);
  } catch (const lc::audio::AudioError& error) {
    ShowError(QString::fromUtf8(error.what()));
    return;
  }
  // The page changes only once the copy is complete.
  if (const QString failure = narration::ReplaceWithCopy(source, target); !failure.isEmpty()) {
    ShowError(failure);
    return;
  }
  const QString old = page->FPlayName;
  lbTime->setText(narration::FormatSeconds(seconds));
  page->FPlayTime = seconds;
  page->FPlayName = target;
  narration::RemoveReplacedNarration(old, target, FContext.FStepList, *page);

  // A page that already had narration already has its buttons in this state.
  if (!hadNarration) {
    UpdatePlayButtons();
    btnPlayAudio->setEnabled(true);
    btnPausePlay->setEnabled(false);
    btnResumePlay->setEnabled(false);
    btnPlayAudio->show();
    btnPausePlay->hide();
    btnResumePlay->hide();
    btnDelete->setEnabled(true);
    btnStopPlay->setEnabled(true);
  }
  FLastPageIndex = k;
  // Refilling rewrites each page's line with its new play time, then reselects this page through
  // FLastPageIndex.
  FillPageCombo();
}

void TfrmRecordAudio::btnDeleteClick() {
  const int k = cbbfile->currentIndex();
  const auto page = Page();
  if (!page) return;
  FinishEncoding();
  if (!QFile::exists(page->FPlayName)) return;
  // A narration that other pages name too stays for them; this page only lets go of it.
  if (!narration::UsedByOtherPage(page->FPlayName, FContext.FStepList, *page) && !QFile::remove(page->FPlayName)) {
    ShowError(QStringLiteral("\"%1\" cannot be deleted.").arg(page->FPlayName));
    return;
  }
  page->FPlayName.clear();
  page->FPlayTime = 0;
  lbTime->setText(narration::FormatSeconds(0));
  EnableRecordButtons();
  FLastPageIndex = k;
  FillPageCombo();
  EnablePlayButtons(false);
}

void TfrmRecordAudio::mmodescChange() {
  // Each edit is written straight into the page; since closing always goes through OK, nothing
  // reverts it.
  if (const auto page = Page()) page->FDescription = mmodesc->toPlainText();
}

void TfrmRecordAudio::btnOKClick() {
  if (wvtWavOut->Status() != lc::audio::AudioStatus::Idle || FTakeOpen) {
    btnStopRecordClick();
    FRecording = false;
  }
  if (dxdtplay->Status() != lc::audio::AudioStatus::Idle) btnStopPlayClick();
  // When nothing is awaited the dialog closes at once; otherwise FCloseWhenDone lets the awaited
  // end close it.
  if (!FBusy) {
    CloseNow();
    return;
  }
  FCloseWhenDone = true;
  // The dialog only waits now; nothing may start that the awaited end would cut off.
  for (QWidget* control :
       {static_cast<QWidget*>(cbbfile), static_cast<QWidget*>(grpRecord), static_cast<QWidget*>(grpPlayAudio)})
    control->setEnabled(false);
}

// Blocks until the encoder has ended.
void TfrmRecordAudio::FinishEncoding() { mp3out->WaitForEnd(); }

void TfrmRecordAudio::ShowError(const QString& text) {
  FContext.Dialogs.ShowMessage(this, text, narration::UiText(14), MessageButtons::Ok, MessageIcon::Error);
}
