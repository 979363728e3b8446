// The narration dialog's recording: start, pause, resume, stop, the clock, the lamp and
// the encoding to MP3.
#include "editor/dialogs/record_audio_dialog.h"

#include "common/ui_strings.h"
#include "editor/book/step_list.h"
#include "editor/dialogs/narration_text.h"
#include "editor/files/narration_files.h"
#include "editor/widgets/color_shape.h"
#include "platform/audio/audio_components.h"
#include "platform/audio/audio_error.h"
#include "platform/ui/user_dialogs.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr int kLampOff = 0;
constexpr int kLampOn = 255;
constexpr int kFramesInBuffer = 4410;
constexpr int kBitRate = 128;

}  // namespace

void TfrmRecordAudio::btnRecordClick() {
  const int k = cbbfile->currentIndex();
  const auto page = Page();
  if (k < 0 || !page) return;
  if (!page->FPlayName.isEmpty() &&
      FContext.Dialogs.ShowMessage(this, narration::UiText(15), narration::UiText(14), MessageButtons::YesNo,
                                   MessageIcon::Question) != MessageAnswer::Yes)
    return;
  // The new recording must not write over a WAV file an encoding still reads, nor run
  // beside a recording that delivered nothing and was never stopped.
  FinishEncoding();
  if (wvtWavOut->Status() != lc::audio::AudioStatus::Idle || FTakeOpen) DiscardRecording();
  FBusy = true;
  FRecording = true;
  StartRecording();
}

void TfrmRecordAudio::StartRecording() {
  const int k = cbbfile->currentIndex();
  btnRecord->hide();
  btnresumeRecord->hide();
  btnpauserecord->show();
  wvtWavOut->Device = 0;
  wvtWavOut->FileName = narration::RecordingFile(FContext.FMusicDir, k);
  wvtWavOut->Format = lc::audio::PcmFormat{44100, 16, 2};
  wvtWavOut->FramesInBuffer = kFramesInBuffer;
  FRecordPage = k;
  try {
    wvtWavOut->Run();
  } catch (const lc::audio::AudioError& error) {
    // Without a device nothing runs whose end could free the dialog: it stays usable
    // and closable.
    FBusy = false;
    FRecording = false;
    ShowStartRecord();
    if (dynamic_cast<const lc::audio::AudioDeviceError*>(&error))
      FContext.Dialogs.ShowMessage(this, narration::UiText(34), narration::UiText(14), MessageButtons::Ok,
                                   MessageIcon::Warning);
    else
      ShowError(QString::fromUtf8(error.what()));
    return;
  }
  FTakeOpen = true;
  lbTime->setText(narration::FormatSeconds(0));
  tmrAudio->setInterval(1000);
  tmrAudio->start();
  EnablePlayButtons(false);
}

void TfrmRecordAudio::ShowStartRecord() {
  btnpauserecord->hide();
  btnresumeRecord->hide();
  btnRecord->show();
}

void TfrmRecordAudio::tmrAudioTimer() {
  const std::int32_t elapsed = wvtWavOut->ElapsedSeconds();
  if (elapsed == 0) {
    tmrAudio->stop();
    FRecording = false;
    FContext.Dialogs.ShowMessage(this, narration::UiText(34), narration::UiText(14), MessageButtons::Ok,
                                 MessageIcon::Warning);
    ShowStartRecord();
  }
  lbTime->setText(narration::FormatSeconds(elapsed));
}

void TfrmRecordAudio::btnpauserecordClick() {
  if (wvtWavOut->Status() != lc::audio::AudioStatus::Running) return;
  wvtWavOut->Pause();
  FRecording = false;
  btnRecord->hide();
  btnpauserecord->hide();
  btnresumeRecord->show();
}

void TfrmRecordAudio::btnresumeRecordClick() {
  if (wvtWavOut->Status() != lc::audio::AudioStatus::Paused) return;
  FRecording = true;
  wvtWavOut->Resume();
  btnresumeRecord->hide();
  btnRecord->hide();
  btnpauserecord->show();
}

void TfrmRecordAudio::btnStopRecordClick() {
  if (wvtWavOut->Status() == lc::audio::AudioStatus::Idle && !FTakeOpen) return;
  tmrAudio->stop();
  FRecording = false;
  FTakeOpen = false;
  wvtWavOut->Stop();
  if (!wvtWavOut->ErrorText().isEmpty()) ShowError(wvtWavOut->ErrorText());
  if (ConvertToMp3(wvtWavOut->FileName))
    FContext.FStepList.GetStep(FRecordPage)->FPlayTime = wvtWavOut->ElapsedSeconds();
  ShowStartRecord();
  btnPausePlay->setEnabled(false);
  btnResumePlay->setEnabled(false);
  btnPlayAudio->setEnabled(true);
  btnDelete->setEnabled(true);
  btnStopPlay->setEnabled(true);
  FLastPageIndex = cbbfile->currentIndex();
  FillPageCombo();
  UpdatePlayButtons();
}

// The page names its new narration at once; the file itself replaces the old one only
// when the encoding has succeeded.
bool TfrmRecordAudio::ConvertToMp3(const QString& wavPath) {
  const auto page = FContext.FStepList.GetStep(FRecordPage);
  PendingNarration pending{page, wavPath,
                           narration::NarrationFile(FContext.FMusicDir, FRecordPage, FContext.FStepList, *page),
                           page->FPlayName, page->FPlayTime};
  page->FPlayName = pending.Mp3;
  mp3out->BitRate = kBitRate;
  mp3out->InputFile = wavPath;
  mp3out->OutputFile = pending.Mp3;
  try {
    mp3out->Run();
  } catch (const lc::audio::AudioError& error) {
    page->FPlayName = pending.OldPlayName;
    FBusy = false;
    ShowError(QString::fromUtf8(error.what()));
    return false;
  }
  FEncoding = std::move(pending);
  return true;
}

void TfrmRecordAudio::mp3outDone() {
  if (!FEncoding) return;
  const bool failed = !mp3out->ErrorText().isEmpty();
  SettleNarrationFiles();
  if (failed) {
    FLastPageIndex = cbbfile->currentIndex();
    FillPageCombo();
    if (const auto page = Page()) lbTime->setText(narration::FormatSeconds(page->FPlayTime));
    UpdatePlayButtons();
    ShowError(mp3out->ErrorText());
  }
  FBusy = false;
  if (FCloseWhenDone) CloseNow();
}

// The WAV file goes; a failed encoding gives the page back what it had, a successful one
// under a new name removes the page's old file.
void TfrmRecordAudio::SettleNarrationFiles() {
  if (!FEncoding) return;
  const PendingNarration pending = std::move(*FEncoding);
  FEncoding.reset();
  QFile::remove(pending.Wav);
  lc::TStepItems& page = *pending.Page;
  if (!mp3out->ErrorText().isEmpty()) {
    if (page.FPlayName == pending.Mp3) {
      page.FPlayName = pending.OldPlayName;
      page.FPlayTime = pending.OldPlayTime;
    }
    return;
  }
  narration::RemoveReplacedNarration(pending.OldPlayName, pending.Mp3, FContext.FStepList, page);
}

void TfrmRecordAudio::wvtWavOutDone() {
  wvtWavOut->StopNoWait();
  // A device that gave up ends the recording by itself; what it captured is kept.
  if (FTakeOpen) btnStopRecordClick();
}

void TfrmRecordAudio::DiscardRecording() {
  tmrAudio->stop();
  FRecording = false;
  FTakeOpen = false;
  wvtWavOut->Stop();
  QFile::remove(wvtWavOut->FileName);
  FBusy = false;
  ShowStartRecord();
  UpdatePlayButtons();
}

void TfrmRecordAudio::tmrrecordTimer() {
  shpColor->SetBrushColor(FRecording && shpColor->BrushColor() == kLampOff ? kLampOn : kLampOff);
}
