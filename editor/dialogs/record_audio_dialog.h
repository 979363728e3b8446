#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class ColorShape;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class UserDialogs;

namespace lc {
class TStepItems;
class TStepList;
class ThumbListView;
namespace audio {
class AudioComponents;
class Mp3Encoder;
class Mp3Player;
class WaveRecorder;
}  // namespace audio
}  // namespace lc

// What the narration dialog works on, borrowed from the main window.
struct RecordAudioContext {
  lc::TStepList& FStepList;
  lc::ThumbListView& ievMleft;  // one thumbnail per page, with its info text
  QString FMusicDir;
  // Shows the page in the editor and selects its thumbnail.
  std::function<void(int index)> ievMleftImageSelect;
  UserDialogs& Dialogs;
  lc::audio::AudioComponents& Audio;
  QWidget* MainWindow = nullptr;  // the dialog is centred on it
};

// "Record Audio Narration": records, imports, plays and deletes the narration of each page
// and edits the pages' descriptions. Recordings go to "Slide k.wav" in the music folder
// and become "Slide k.mp3" there, k being the page's index.
class TfrmRecordAudio : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmRecordAudio(RecordAudioContext context);
  ~TfrmRecordAudio() override;

  QComboBox* cbbfile;
  ColorShape* shp1;
  QLabel* lbCount;
  QLabel* lbREC;
  ColorShape* shpColor;
  QLabel* lbTime1;
  QLabel* lbTime;
  QGroupBox* grpRecord;
  QPushButton* btnRecord;
  QPushButton* btnpauserecord;
  QPushButton* btnresumeRecord;
  QPushButton* btnStopRecord;
  QPushButton* btnImportaudio;
  QGroupBox* grpPlayAudio;
  QPushButton* btnPlayAudio;
  QPushButton* btnPausePlay;
  QPushButton* btnResumePlay;
  QPushButton* btnStopPlay;
  QPushButton* btnDelete;
  QCheckBox* chkshownotes;
  QWidget* pnlRight;
  QPlainTextEdit* mmodesc;
  QPushButton* btnOK;
  QTimer* tmrAudio;
  QTimer* tmrrecord;
  std::unique_ptr<lc::audio::WaveRecorder> wvtWavOut;  // capture into the WAV file
  std::unique_ptr<lc::audio::Mp3Encoder> mp3out;       // WAV to MP3
  std::unique_ptr<lc::audio::Mp3Player> dxdtplay;      // playback

  // Event handlers; the timers' are public so that a test can be the clock.
  void FormCreate();
  void cbbfileChange();
  void btnRecordClick();
  void tmrAudioTimer();
  void btnpauserecordClick();
  void btnresumeRecordClick();
  void btnStopRecordClick();
  void mp3outDone();
  void wvtWavOutDone();
  void btnImportaudioClick();
  void btnPlayAudioClick();
  void btnPausePlayClick();
  void btnResumePlayClick();
  void btnStopPlayClick();
  void dxdtplayDone();
  void btnDeleteClick();
  void mmodescChange();
  void tmrrecordTimer();
  void chkshownotesClick();
  void btnOKClick();

  bool FRecording = false;      // a recording runs and is not paused: the lamp blinks
  int FLastPageIndex = 0;       // selected again whenever the page list is refilled
  int FRecordPage = 0;          // page index of the recording being made
  bool FBusy = false;           // an encoding or a playback runs whose end is awaited
  bool FCloseWhenDone = false;  // OK came while busy: the awaited end closes the dialog

 protected:
  void showEvent(QShowEvent* event) override;
  // The title-bar button and Escape close the dialog as OK does.
  void reject() override;

 private:
  // A recording being encoded, and what its page held before.
  struct PendingNarration {
    std::shared_ptr<lc::TStepItems> Page;
    QString Wav;
    QString Mp3;
    QString OldPlayName;
    std::int32_t OldPlayTime = 0;
  };

  void BuildForm();
  void ConnectHandlers();
  std::shared_ptr<lc::TStepItems> Page() const;
  void FillPageCombo();
  void ShowFirstPage();
  void ShowCounter(int pageNumber);
  void ApplyNotesLayout();
  void CenterOnMainWindow();
  void StartRecording();
  void EnablePlayButtons(bool on);
  bool ConvertToMp3(const QString& wavPath);
  void UpdatePlayButtons();

  void ShowStartRecord();
  void EnableRecordButtons();
  void FinishEncoding();
  void SettleNarrationFiles();
  void DiscardRecording();
  void ShowError(const QString& text);
  void CloseNow();

  RecordAudioContext FContext;
  std::optional<PendingNarration> FEncoding;
  bool FTakeOpen = false;  // a recording was started and is neither encoded nor dropped
  bool FShownBefore = false;
};
