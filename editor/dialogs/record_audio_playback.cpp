// The narration dialog's playback.
#include "editor/dialogs/record_audio_dialog.h"

#include "editor/book/step_list.h"
#include "platform/audio/audio_components.h"
#include "platform/audio/audio_error.h"

#include <QPushButton>

void TfrmRecordAudio::btnPlayAudioClick() {
  const auto page = Page();
  if (!page) return;
  // A narration still being encoded is played once it is complete.
  FinishEncoding();
  dxdtplay->Stop();
  if (!dxdtplay->SetFileName(page->FPlayName)) return;
  FBusy = true;
  try {
    dxdtplay->Run();
  } catch (const lc::audio::AudioError& error) {
    // Nothing plays whose end could free the dialog.
    FBusy = false;
    ShowError(QString::fromUtf8(error.what()));
    return;
  }
  btnPlayAudio->hide();
  btnResumePlay->hide();
  btnPausePlay->show();
  btnPausePlay->setEnabled(true);
  btnRecord->setEnabled(false);
  btnStopRecord->setEnabled(false);
  btnImportaudio->setEnabled(false);
}

void TfrmRecordAudio::btnPausePlayClick() {
  dxdtplay->Pause();
  btnPlayAudio->hide();
  btnPausePlay->hide();
  btnResumePlay->show();
  btnResumePlay->setEnabled(true);
}

void TfrmRecordAudio::btnResumePlayClick() {
  dxdtplay->Resume();
  btnPlayAudio->hide();
  btnResumePlay->hide();
  btnPausePlay->show();
  btnPausePlay->setEnabled(true);
}

void TfrmRecordAudio::btnStopPlayClick() {
  dxdtplay->StopNoWait();
  EnableRecordButtons();
  btnResumePlay->hide();
  btnPausePlay->hide();
  btnPlayAudio->show();
  UpdatePlayButtons();
}

void TfrmRecordAudio::dxdtplayDone() {
  dxdtplay->StopNoWait();
  EnableRecordButtons();
  btnResumePlay->hide();
  btnPausePlay->hide();
  btnPlayAudio->show();
  FBusy = false;
  if (!dxdtplay->ErrorText().isEmpty()) ShowError(dxdtplay->ErrorText());
  if (FCloseWhenDone) CloseNow();
}
