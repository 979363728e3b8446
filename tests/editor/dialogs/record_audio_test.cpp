// The narration dialog, driven through a stand-in audio layer and with the test as its
// clock.
#include "editor/dialogs/record_audio_dialog.h"
#include "editor/widgets/app_title.h"

#include "common/language_file.h"
#include "common/translate_form.h"
#include "common/ui_strings.h"
#include "editor/book/step_list.h"
#include "editor/dialogs/narration_text.h"
#include "editor/widgets/color_shape.h"
#include "fake_audio.h"
#include "platform/audio/qt_audio_components.h"
#include "platform/ini_file.h"
#include "platform/thumbs/thumb_list_view.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/support/scoped_temp_dir.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

using fake_audio::Content;
using fake_audio::Write;
using lc::audio::AudioStatus;

namespace {

// Byte count of one second of capture: 44100 frames × 2 bytes × 2 channels = 176400. Tick adds
// whole multiples of it, so the dialog's clock, which counts captured sound, advances by exactly
// that many seconds.
constexpr std::int64_t kSecond = 176400;  // bytes of 44.1 kHz, 16-bit stereo

// Fixture shared by the dialog tests. It holds a four-page book with matching thumbnails, scripted
// answers for message and file dialogs, and the fake audio components. Tests call Open() and then
// drive the dialog's slots and timers by hand.
class RecordAudioTest : public testing::Test {
 protected:
  ScopedTempDir dir;
  // The folder where every Slide K.wav and Slide K.mp3 is written. SetUp creates it, because the
  // recorder and encoder write into it directly.
  QString music = QString::fromStdString(dir / "files/backgroundmusic");
  lc::TStepList book;
  lc::ThumbListView thumbs;
  ScriptedDialogs dialogs;
  fake_audio::Components audio;
  // Filled by the page-select callback passed in Open(). Tests compare it with the page indices
  // the dialog reported.
  std::vector<int> selected;  // pages the thumbnail list was asked to select
  // Held by pointer so that Open() can be called again within one test for a fresh dialog, and so
  // that reset() can destroy it while an encoding is still running.
  std::unique_ptr<TfrmRecordAudio> dialog;

  // The language file is cleared so that the dialog keeps its built-in captions. The UI string
  // slots get known texts that the tests read back from messages, the page counter and the window
  // title.
  void SetUp() override {
    QDir().mkpath(music);
    common::LanguageFile.clear();
    common::UiStrings[14] = "Narration";
    common::UiStrings[15] = "Replace the narration?";
    common::UiStrings[34] = "No sound";
    common::UiStrings[39] = "Page %d of %d";
    // The import question is captioned with this title, which the test for replacing a narration
    // checks.
    SetApplicationTitle(QStringLiteral("Leafcast Test"));
    AddPages(4);
  }

  // Each added page gets a numbered picture path, a description "About page N" and a thumbnail
  // with info text "page N". The combo lines and the notes box are built from these.
  void AddPages(int count) {
    for (int i = 0; i < count; ++i) {
      // Counting from the current page count lets a test add pages after SetUp. AddPages(6) on top
      // of 4 gives pages 5 to 10.
      const int number = book.StepCount() + 1;
      auto step = std::make_shared<lc::TStepItems>();
      step->FPath = QString::fromStdString(dir / ("page" + std::to_string(number) + ".jpg"));
      step->FDescription = QStringLiteral("About page %1").arg(number);
      book.AddStep(step);
      thumbs.appendImage(step->FPath);
      // The thumbnail at index number−1 is the one just appended, because thumbnails and steps are
      // added in step.
      thumbs.item(number - 1).infoText = QStringLiteral("page %1").arg(number);
    }
  }

  // The callback records each page index the dialog asks the editor to select. Callers that pass
  // an empty function, like the device tests, receive no such calls.
  TfrmRecordAudio& Open() {
    dialog = std::make_unique<TfrmRecordAudio>(RecordAudioContext{
        book, thumbs, music, [this](int index) { selected.push_back(index); }, dialogs, audio, nullptr});
    dialog->show();
    return *dialog;
  }

  lc::TStepItems& Step(int index) { return *book.GetStep(index); }
  // Builds a full path inside the music folder. Tests compare it with the paths the dialog stores
  // in FPlayName.
  QString File(const QString& name) const { return music + QLatin1Char('/') + name; }
  // A narration the page already has.
  void GiveNarration(int index, const QString& name, int seconds) {
    // The fake MP3 content "mp3 N" carries its own length. Import and playback read N seconds back
    // from it.
    Write(File(name), QStringLiteral("mp3 %1").arg(seconds));
    Step(index).FPlayName = File(name);
    Step(index).FPlayTime = seconds;
  }

  // Setting the index alone would not run the page-change logic, so the handler is called
  // explicitly, just as the combo's change event would call it.
  void ChoosePage(int index) {
    dialog->cbbfile->setCurrentIndex(index);
    dialog->cbbfileChange();
  }
  // One tick of both timers after `seconds` more of sound.
  void Tick(int seconds = 1) {
    // Bytes are added first so that the audio timer sees the new total. Tick(0) leaves the count
    // unchanged, which the dialog reads as a device giving no sound.
    audio.LastRecorder->Bytes += seconds * kSecond;
    // Both timer slots are called directly rather than waiting on QTimer, so every tick is
    // deterministic.
    dialog->tmrAudioTimer();
    dialog->tmrrecordTimer();
  }
  // Queued ends of runs arrive.
  static void Settle() {
    // Two passes, so that an event posted while the first pass runs is delivered as well.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  }
  // One take: start, N one-second ticks, stop. Stopping starts the encoder but does not finish it,
  // so the test decides when encoding ends.
  void Record(int seconds) {
    dialog->btnRecord->click();
    for (int i = 0; i < seconds; ++i) Tick();
    dialog->btnStopRecord->click();
  }
  // Queues the path that the next open-file dialog will answer with. With nothing queued, the
  // choice counts as cancelled.
  void AnswerImport(const QString& file) { dialogs.OpenAnswers.push_back({file}); }
  // Keeps only message boxes from the dialog log. Open-file requests also appear in the log and
  // would otherwise shift the indices.
  std::vector<ScriptedDialogs::Asked> Messages() const {
    std::vector<ScriptedDialogs::Asked> messages;
    for (const auto& asked : dialogs.Log)
      if (asked.What == ScriptedDialogs::Kind::Message) messages.push_back(asked);
    return messages;
  }
};

// isVisibleTo(parent) reads the widget's own show/hide state. It stays true even when the dialog
// is hidden or closing, so button swaps can be checked at any moment.
bool Shown(QWidget* widget) { return widget->isVisibleTo(widget->parentWidget()); }

}  // namespace

// FormatSeconds splits seconds into h:m:s. 3665 = 1 h 1 min 5 s, and 360000 gives 100 hours, so
// the hour field widens past two digits. PageLine prefixes a 1-based, two-digit page number.
TEST(NarrationText, TimesAndPageLines) {
  struct Case {
    int seconds;
    const char* text;
  };
  for (const Case& c : {Case{0, "00:00:00"}, Case{59, "00:00:59"}, Case{60, "00:01:00"}, Case{3665, "01:01:05"},
                        Case{36000 * 10, "100:00:00"}})
    EXPECT_EQ(narration::FormatSeconds(c.seconds), QLatin1String(c.text)) << c.seconds;
  EXPECT_EQ(narration::PageLine(0, 0, QStringLiteral("page 1")), QStringLiteral("01. [00:00:00] page 1"));
  // Index 8 becomes "09", and 75 s becomes 00:01:15.
  EXPECT_EQ(narration::PageLine(8, 75, QStringLiteral("x")), QStringLiteral("09. [00:01:15] x"));
  EXPECT_EQ(narration::PageLine(9, 0, QStringLiteral("page 10")), QStringLiteral("10. [00:00:00] page 10"));
}

TEST_F(RecordAudioTest, OpensOnTheFirstPageWithOneLinePerThumbnail) {
  // Ten pages in all, so the tenth combo line checks that a two-digit number fits the same format.
  AddPages(6);
  Step(2).FPlayTime = 3665;
  Open();
  ASSERT_EQ(dialog->cbbfile->count(), 10);
  EXPECT_EQ(dialog->cbbfile->itemText(0), QStringLiteral("01. [00:00:00] page 1"));
  // Page 3's line shows the 3665 s set on step 2 as 01:01:05.
  EXPECT_EQ(dialog->cbbfile->itemText(2), QStringLiteral("03. [01:01:05] page 3"));
  EXPECT_EQ(dialog->cbbfile->itemText(9), QStringLiteral("10. [00:00:00] page 10"));
  EXPECT_EQ(dialog->cbbfile->currentIndex(), 0);
  EXPECT_EQ(dialog->lbCount->text(), QStringLiteral("Page 1 of 10"));
  EXPECT_EQ(dialog->lbTime->text(), QStringLiteral("00:00:00"));
  EXPECT_EQ(dialog->mmodesc->toPlainText(), QStringLiteral("About page 1"));
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Record Audio Narration"));
  // Only choosing a page reports a selection; showing the dialog does not.
  EXPECT_TRUE(selected.empty());  // opening selects no page in the editor
  // The blink timer runs from the start. The capture-clock timer starts only when recording does.
  EXPECT_TRUE(dialog->tmrrecord->isActive());
  EXPECT_FALSE(dialog->tmrAudio->isActive());
  // No sound on page 1: nothing to play or delete.
  EXPECT_FALSE(dialog->btnPlayAudio->isEnabled());
  EXPECT_FALSE(dialog->btnDelete->isEnabled());
  EXPECT_FALSE(dialog->btnStopPlay->isEnabled());
}

// The pause and resume buttons sit exactly on the record and play buttons. Exactly one of each
// trio must be visible at each stage, or two buttons would overlap.
TEST_F(RecordAudioTest, PausedAndResumedButtonsShareTheirPlaceAndOneOfEachIsShown) {
  Open();
  EXPECT_EQ(dialog->btnpauserecord->pos(), dialog->btnRecord->pos());
  EXPECT_EQ(dialog->btnresumeRecord->pos(), dialog->btnRecord->pos());
  EXPECT_EQ(dialog->btnPausePlay->pos(), dialog->btnPlayAudio->pos());
  EXPECT_EQ(dialog->btnResumePlay->pos(), dialog->btnPlayAudio->pos());
  auto shownOf = [](std::initializer_list<QPushButton*> group) {
    return std::count_if(group.begin(), group.end(), [](QPushButton* b) { return Shown(b); });
  };
  auto check = [&](const char* when) {
    EXPECT_EQ(shownOf({dialog->btnRecord, dialog->btnpauserecord, dialog->btnresumeRecord}), 1) << when;
    EXPECT_EQ(shownOf({dialog->btnPlayAudio, dialog->btnPausePlay, dialog->btnResumePlay}), 1) << when;
  };
  check("at start");
  dialog->btnRecord->click();
  check("recording");
  dialog->btnpauserecord->click();
  check("paused");
  // Stopping while paused still starts an encoding. It is finished and settled here so that
  // playback is allowed to start.
  dialog->btnStopRecord->click();
  audio.LastEncoder->Finish();
  Settle();
  dialog->btnPlayAudio->click();
  check("playing");
  dialog->btnPausePlay->click();
  check("play paused");
}

TEST_F(RecordAudioTest, NotesMakeTheDialogWiderAndEditThePageDescription) {
  Open();
  // Without notes the dialog is 427×405. Showing notes widens it by 398 to 825 while the height
  // stays the same.
  EXPECT_EQ(dialog->size(), QSize(427, 405));
  EXPECT_FALSE(dialog->pnlRight->isVisible());
  dialog->chkshownotes->click();
  EXPECT_EQ(dialog->size(), QSize(825, 405));
  EXPECT_TRUE(dialog->pnlRight->isVisible());
  dialog->mmodesc->setPlainText(QStringLiteral("Welcome\nto the book"));
  // Edits in the notes box are written straight into the current step's description.
  EXPECT_EQ(Step(0).FDescription, QStringLiteral("Welcome\nto the book"));
  ChoosePage(3);
  EXPECT_EQ(dialog->mmodesc->toPlainText(), QStringLiteral("About page 4"));
  // Changing page loads the new page's text without touching what page 1 already holds.
  EXPECT_EQ(Step(0).FDescription, QStringLiteral("Welcome\nto the book"));
  dialog->chkshownotes->click();
  EXPECT_EQ(dialog->size(), QSize(427, 405));
}

TEST_F(RecordAudioTest, ALanguageFileRenamesTheControls) {
  const std::string lng = dir / "German.lng";
  // Uses the INI layout [form] with Component.Caption=text. The empty component name in ".Caption"
  // renames the dialog itself.
  std::ofstream(lng) << "[frmRecordAudio]\n.Caption=Sprechertext\nbtnRecord.Caption=Aufnehmen\n"
                        "chkshownotes.Caption=Notizen\n";
  common::LanguageFile = lng;
  Open();
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Sprechertext"));
  EXPECT_EQ(dialog->btnRecord->text(), QStringLiteral("Aufnehmen"));
  EXPECT_EQ(dialog->chkshownotes->text(), QStringLiteral("Notizen"));
}

// The English file names every text of the dialog as the dialog itself has it, so a
// misspelt component would show here rather than go unnoticed.
TEST_F(RecordAudioTest, TheEnglishLanguageFileNamesRealComponentsWithTheirOwnCaptions) {
  // With no pages, the counter and clock labels keep their design-time text, so these can be
  // compared with the file as well.
  book.ClearSteps();  // no page: the counter and the clock keep their design texts
  thumbs.clear();
  Open();
  // Reads the English language file shipped in the source tree, found through the build-time
  // source directory.
  const platform::IniFile english = common::OpenLanguageFile(std::string(LEAFCAST_SOURCE_DIR) + "/data/English.lng");
  const std::vector<std::string> keys = english.ReadSection("frmRecordAudio");
  // At least 19 entries, so a file that lost its section cannot pass with an empty loop.
  EXPECT_GE(keys.size(), 19u);
  for (const std::string& key : keys) {
    // The part before the first dot is the component name. For ".Caption" it is empty, and the
    // first branch below expects FindFormComponent to return the dialog for it.
    const std::string component = key.substr(0, key.find('.'));
    QObject* target = common::FindFormComponent(dialog.get(), component);
    ASSERT_NE(target, nullptr) << key;
    const QString caption = QString::fromStdString(english.ReadString("frmRecordAudio", key, ""));
    QString shown;
    // Each kind of widget shows its caption in a different place: window title, button text, label
    // text or group title. Any other kind leaves the text empty, which then fails the comparison
    // unless the caption is empty.
    if (auto* widget = qobject_cast<QWidget*>(target); widget == dialog.get())
      shown = dialog->windowTitle();
    else if (auto* button = qobject_cast<QAbstractButton*>(target))
      shown = button->text();
    else if (auto* label = qobject_cast<QLabel*>(target))
      shown = label->text();
    else if (auto* group = qobject_cast<QGroupBox*>(target))
      shown = group->title();
    EXPECT_EQ(shown.toStdString(), caption.toStdString()) << key;
  }
}

// Page index K records to Slide K.wav and encodes to Slide K.mp3. Here K is 2, while the counter
// shows the 1-based "Page 3 of 4".
TEST_F(RecordAudioTest, RecordingAPageWritesSlideKWavAndEncodesItToSlideKMp3) {
  Open();
  ChoosePage(2);
  // Choosing a page tells the editor once, with the 0-based index.
  EXPECT_EQ(selected, std::vector<int>{2});
  EXPECT_EQ(dialog->lbCount->text(), QStringLiteral("Page 3 of 4"));
  dialog->btnRecord->click();
  auto& recorder = *audio.LastRecorder;
  EXPECT_TRUE(Messages().empty());  // no narration yet: no question
  EXPECT_EQ(recorder.Status(), AudioStatus::Running);
  EXPECT_EQ(recorder.FileName, File(QStringLiteral("Slide 2.wav")));
  EXPECT_EQ(recorder.Format, (lc::audio::PcmFormat{44100, 16, 2}));
  // 4410 frames is a tenth of a second at 44100 frames per second.
  EXPECT_EQ(recorder.FramesInBuffer, 4410);
  // Device 0 is the first input device the components offer.
  EXPECT_EQ(recorder.Device, 0);
  // FBusy is set while anything is recording, encoding or playing.
  EXPECT_TRUE(dialog->FBusy);
  EXPECT_TRUE(dialog->tmrAudio->isActive());
  EXPECT_EQ(dialog->tmrAudio->interval(), 1000);
  EXPECT_TRUE(Shown(dialog->btnpauserecord));
  for (QPushButton* button : {dialog->btnPlayAudio, dialog->btnDelete, dialog->btnStopPlay})
    EXPECT_FALSE(button->isEnabled());

  // The lamp blinks once a second while recording.
  std::vector<int> lamp;
  for (int i = 0; i < 3; ++i) {
    Tick();
    lamp.push_back(dialog->shpColor->BrushColor());
  }
  // Each blink-timer tick flips the lamp between 255 and 0, starting from 0. Three ticks give 255,
  // 0, 255.
  EXPECT_EQ(lamp, (std::vector<int>{255, 0, 255}));
  // Three ticks at 176400 bytes each amount to 529200 bytes, which is three seconds.
  EXPECT_EQ(dialog->lbTime->text(), QStringLiteral("00:00:03"));

  // Stopping at once stores the new path and length on the page and starts the encoder. The page
  // line is refreshed before encoding finishes.
  dialog->btnStopRecord->click();
  auto& encoder = *audio.LastEncoder;
  EXPECT_EQ(recorder.Status(), AudioStatus::Idle);
  EXPECT_EQ(encoder.Status(), AudioStatus::Running);
  EXPECT_EQ(encoder.InputFile, File(QStringLiteral("Slide 2.wav")));
  EXPECT_EQ(encoder.OutputFile, File(QStringLiteral("Slide 2.mp3")));
  EXPECT_EQ(encoder.BitRate, 128);
  EXPECT_EQ(Step(2).FPlayName, File(QStringLiteral("Slide 2.mp3")));
  EXPECT_EQ(Step(2).FPlayTime, 3);
  EXPECT_FALSE(dialog->tmrAudio->isActive());
  EXPECT_EQ(dialog->cbbfile->currentIndex(), 2);
  EXPECT_EQ(dialog->cbbfile->itemText(2), QStringLiteral("03. [00:00:03] page 3"));
  EXPECT_TRUE(Shown(dialog->btnRecord));
  EXPECT_TRUE(dialog->btnPlayAudio->isEnabled());
  // The dialog is still busy because the encoder is running.
  EXPECT_TRUE(dialog->FBusy);

  // When encoding finishes, the encoder writes "mp3 from " plus the WAV content. The fake recorder
  // wrote "wav 1" on its first run.
  encoder.Finish();
  Settle();
  EXPECT_FALSE(dialog->FBusy);
  EXPECT_EQ(Content(File(QStringLiteral("Slide 2.mp3"))), QStringLiteral("mp3 from wav 1"));
  // The WAV is removed once it has been encoded.
  EXPECT_FALSE(QFile::exists(File(QStringLiteral("Slide 2.wav"))));
  // Once recording has stopped, the next blink tick sets the lamp back to 0.
  dialog->tmrrecordTimer();
  EXPECT_EQ(dialog->shpColor->BrushColor(), 0);
}

// Only captured bytes count: one tick, a pause, a resume and one more tick give 2 seconds. The
// paused time is not counted.
TEST_F(RecordAudioTest, PausingStopsTheLampAndTheClockCountsOnlyWhatWasCaptured) {
  Open();
  dialog->btnRecord->click();
  Tick();
  dialog->btnpauserecord->click();
  EXPECT_EQ(audio.LastRecorder->Status(), AudioStatus::Paused);
  EXPECT_FALSE(dialog->FRecording);
  EXPECT_TRUE(Shown(dialog->btnresumeRecord));
  // While paused, the lamp stays off.
  dialog->tmrrecordTimer();
  EXPECT_EQ(dialog->shpColor->BrushColor(), 0);
  // Pausing twice is ignored, so the resume button stays shown.
  dialog->btnpauserecord->click();  // already paused: nothing changes
  EXPECT_TRUE(Shown(dialog->btnresumeRecord));
  dialog->btnresumeRecord->click();
  EXPECT_EQ(audio.LastRecorder->Status(), AudioStatus::Running);
  EXPECT_TRUE(dialog->FRecording);
  EXPECT_TRUE(Shown(dialog->btnpauserecord));
  Tick();
  dialog->btnStopRecord->click();
  EXPECT_EQ(Step(0).FPlayTime, 2);
}

// Replacing a page's existing narration needs a Yes. After No, the recorder has not run and
// nothing is busy.
TEST_F(RecordAudioTest, AnExistingNarrationIsReplacedOnlyAfterYes) {
  GiveNarration(1, QStringLiteral("Slide 1.mp3"), 20);
  Open();
  ChoosePage(1);
  // Answers are taken in order, one for each question asked.
  dialogs.MessageAnswers = {MessageAnswer::No};
  dialog->btnRecord->click();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].Text, QStringLiteral("Replace the narration?"));
  EXPECT_EQ(Messages()[0].Caption, QStringLiteral("Narration"));
  EXPECT_EQ(Messages()[0].Buttons, MessageButtons::YesNo);
  EXPECT_EQ(Messages()[0].Icon, MessageIcon::Question);
  // The recorder object exists from the start, so its run count can be read even though no
  // recording was made.
  EXPECT_EQ(audio.LastRecorder->Runs, 0);
  EXPECT_FALSE(dialog->FBusy);

  // Import asks the same, under the application's title.
  AnswerImport(File(QStringLiteral("Slide 1.mp3")));
  dialogs.MessageAnswers = {MessageAnswer::No};
  // The file answer is queued, but the question comes first, and No stops the copy. The length
  // stays 20.
  dialog->btnImportaudio->click();
  ASSERT_EQ(Messages().size(), 2u);
  // The import question uses the application title as its caption, whereas the record question
  // uses the "Narration" string.
  EXPECT_EQ(Messages()[1].Caption, QStringLiteral("Leafcast Test"));
  EXPECT_EQ(Step(1).FPlayTime, 20);

  dialogs.MessageAnswers = {MessageAnswer::Yes};
  Record(4);
  // The old file stays until the new one is complete.
  EXPECT_EQ(Content(File(QStringLiteral("Slide 1.mp3"))), QStringLiteral("mp3 20"));
  audio.LastEncoder->Finish();
  Settle();
  // The old MP3 is overwritten only when the encoder finishes, so a failed encode cannot lose it.
  EXPECT_EQ(Content(File(QStringLiteral("Slide 1.mp3"))), QStringLiteral("mp3 from wav 1"));
  EXPECT_EQ(Step(1).FPlayTime, 4);
}

// Starting a second take while the first is still encoding first completes that encoding.
// Otherwise the new capture would overwrite Slide 0.wav before the encoder had read it.
TEST_F(RecordAudioTest, ANewRecordingWaitsForTheEncodingOfTheLastOne) {
  Open();
  Record(2);
  ASSERT_EQ(audio.LastEncoder->Status(), AudioStatus::Running);
  dialogs.MessageAnswers = {MessageAnswer::Yes};
  // Page 0 already owns a narration from the first take, so the Yes answer is used up here.
  dialog->btnRecord->click();
  // The first take was encoded from its own WAV file before the second one rewrote it.
  EXPECT_EQ(audio.LastEncoder->Status(), AudioStatus::Idle);
  EXPECT_EQ(Content(File(QStringLiteral("Slide 0.mp3"))), QStringLiteral("mp3 from wav 1"));
  EXPECT_EQ(audio.LastRecorder->Runs, 2);
  // The second recorder run wrote "wav 2" into the same WAV path.
  EXPECT_EQ(Content(File(QStringLiteral("Slide 0.wav"))), QStringLiteral("wav 2"));
  EXPECT_TRUE(dialog->FBusy);
  Tick();
  dialog->btnStopRecord->click();
  audio.LastEncoder->Finish();
  Settle();
  EXPECT_EQ(Content(File(QStringLiteral("Slide 0.mp3"))), QStringLiteral("mp3 from wav 2"));
  // The encoder has run twice: once forced by the new take and once finished here.
  EXPECT_EQ(audio.LastEncoder->Runs, 2);
  EXPECT_FALSE(dialog->FBusy);
}

// The page gets the new name and length as soon as recording stops. If encoding then fails, the
// old name and length come back, the old MP3 is untouched and the WAV is removed.
TEST_F(RecordAudioTest, AFailedEncodingGivesThePageBackItsOldNarration) {
  GiveNarration(0, QStringLiteral("Slide 0.mp3"), 20);
  Open();
  dialogs.MessageAnswers = {MessageAnswer::Yes};
  // The failure is set before the take. The encoder object already exists once the dialog is open.
  audio.LastEncoder->FailWith = QStringLiteral("The disk is full.");
  Record(3);
  // Before encoding ends, the page already shows the new 3-second length.
  EXPECT_EQ(Step(0).FPlayTime, 3);
  audio.LastEncoder->Finish();
  Settle();
  EXPECT_EQ(Step(0).FPlayName, File(QStringLiteral("Slide 0.mp3")));
  EXPECT_EQ(Step(0).FPlayTime, 20);
  EXPECT_EQ(Content(File(QStringLiteral("Slide 0.mp3"))), QStringLiteral("mp3 20"));
  EXPECT_FALSE(QFile::exists(File(QStringLiteral("Slide 0.wav"))));
  // The page line and the clock are refreshed to the restored 20 seconds.
  EXPECT_EQ(dialog->cbbfile->itemText(0), QStringLiteral("01. [00:00:20] page 1"));
  EXPECT_EQ(dialog->lbTime->text(), QStringLiteral("00:00:20"));
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().back().Text, QStringLiteral("The disk is full."));
  EXPECT_EQ(Messages().back().Icon, MessageIcon::Error);
  EXPECT_FALSE(dialog->FBusy);
}

// After one tick with no new bytes the clock still reads zero. The dialog warns, stops its clock
// timer and shows Record again, but leaves the capture running.
TEST_F(RecordAudioTest, AClockThatStillReadsZeroWarnsAndResetsTheRecordButtons) {
  Open();
  dialog->btnRecord->click();
  // Zero seconds of sound means no bytes are added.
  Tick(0);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].Text, QStringLiteral("No sound"));
  EXPECT_EQ(Messages()[0].Caption, QStringLiteral("Narration"));
  EXPECT_EQ(Messages()[0].Icon, MessageIcon::Warning);
  EXPECT_EQ(Messages()[0].Buttons, MessageButtons::Ok);
  EXPECT_FALSE(dialog->tmrAudio->isActive());
  EXPECT_FALSE(dialog->FRecording);
  EXPECT_TRUE(Shown(dialog->btnRecord));
  // The capture still runs; stopping it gives the page a sound without length.
  EXPECT_EQ(audio.LastRecorder->Status(), AudioStatus::Running);
  // Stopping now gives the page a narration file with a length of 0, because nothing was captured.
  dialog->btnStopRecord->click();
  EXPECT_EQ(Step(0).FPlayName, File(QStringLiteral("Slide 0.mp3")));
  EXPECT_EQ(Step(0).FPlayTime, 0);
}

// Pressing Record again after the silent warning restarts the capture. The silent take is not
// encoded: the encoder run count stays 0.
TEST_F(RecordAudioTest, StartingAgainAfterTheWarningDropsTheSilentTake) {
  Open();
  dialog->btnRecord->click();
  Tick(0);
  dialog->btnRecord->click();
  EXPECT_EQ(audio.LastRecorder->Runs, 2);
  // No encoding was started for the silent take.
  EXPECT_EQ(audio.LastEncoder->Runs, 0);
  EXPECT_TRUE(dialog->tmrAudio->isActive());
  Tick(2);
  dialog->btnStopRecord->click();
  EXPECT_EQ(Step(0).FPlayTime, 2);
}

// When no input device is available, the dialog warns, stays idle and leaves the page's narration
// empty. OK then closes it at once with Accepted.
TEST_F(RecordAudioTest, WithoutASoundDeviceTheDialogWarnsAndStaysClosable) {
  // Makes the fake components report that no input device is present.
  audio.NoDevice = true;
  Open();
  dialog->btnRecord->click();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].Text, QStringLiteral("No sound"));
  EXPECT_EQ(Messages()[0].Icon, MessageIcon::Warning);
  EXPECT_FALSE(dialog->FBusy);
  EXPECT_FALSE(dialog->FRecording);
  EXPECT_FALSE(dialog->tmrAudio->isActive());
  EXPECT_TRUE(Shown(dialog->btnRecord));
  EXPECT_TRUE(Step(0).FPlayName.isEmpty());
  // Nothing is running, so OK does not have to wait.
  dialog->btnOK->click();
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

// The real audio layer on a machine without any sound device.
TEST_F(RecordAudioTest, TheRealAudioLayerWithoutADeviceLeavesTheDialogUsable) {
  // Points the sound-server variable at a socket that does not exist. The real audio layer then
  // finds no device, and the variable is restored when the scope ends.
  const ScopedEnv noServer("PULSE_SERVER", "unix:/nonexistent/leafcast-no-sound");
  lc::audio::QtAudioComponents real;
  TfrmRecordAudio realDialog(RecordAudioContext{book, thumbs, music, {}, dialogs, real, nullptr});
  realDialog.show();
  realDialog.btnRecord->click();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].Text, QStringLiteral("No sound"));
  EXPECT_FALSE(realDialog.FBusy);
  // The failed start created nothing in the music folder, not even a WAV.
  EXPECT_TRUE(QDir(music).isEmpty());

  GiveNarration(0, QStringLiteral("Slide 0.mp3"), 5);
  // The content "mp3 5" is not a real MP3, so the real decoder refuses it. The dialog stays idle
  // and shows no message.
  realDialog.btnPlayAudio->click();  // not an MP3 the real decoder can play: nothing happens
  EXPECT_FALSE(realDialog.FBusy);
  realDialog.close();
  EXPECT_FALSE(realDialog.isVisible());
}

// Importing copies the chosen file to Slide K.mp3 and reads its length. Here K is 3, and 75 s
// shows as 00:01:15. The source file stays where it is.
TEST_F(RecordAudioTest, ImportingCopiesTheFileToSlideKMp3AndTakesItsLength) {
  const QString talk = QString::fromStdString(dir / "talk.mp3");
  Write(talk, QStringLiteral("mp3 75"));
  Open();
  ChoosePage(3);
  AnswerImport(talk);
  dialog->btnImportaudio->click();
  ASSERT_FALSE(dialogs.Log.empty());
  EXPECT_EQ(dialogs.Log[0].What, ScriptedDialogs::Kind::OpenFile);
  // The filter string uses the text|pattern form.
  EXPECT_EQ(dialogs.Log[0].File.Filter, QStringLiteral("Mp3 File(*.mp3)|*.mp3"));
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(Step(3).FPlayName, File(QStringLiteral("Slide 3.mp3")));
  EXPECT_EQ(Step(3).FPlayTime, 75);
  EXPECT_EQ(Content(File(QStringLiteral("Slide 3.mp3"))), QStringLiteral("mp3 75"));
  // The file was copied, not moved.
  EXPECT_EQ(Content(talk), QStringLiteral("mp3 75"));
  EXPECT_EQ(dialog->lbTime->text(), QStringLiteral("00:01:15"));
  EXPECT_EQ(dialog->cbbfile->currentIndex(), 3);
  EXPECT_EQ(dialog->cbbfile->itemText(3), QStringLiteral("04. [00:01:15] page 4"));
  for (QPushButton* button : {dialog->btnPlayAudio, dialog->btnStopPlay, dialog->btnDelete})
    EXPECT_TRUE(button->isEnabled());

  // A cancelled choice changes nothing.
  dialog->btnImportaudio->click();
  // The second click has no queued answer, so the choice is cancelled and the 75-second narration
  // stays.
  EXPECT_EQ(Step(3).FPlayTime, 75);
}

// A file with the .mp3 extension but content that does not decode is refused with an error naming
// the file. The message before it is the replace question.
TEST_F(RecordAudioTest, AFileThatIsNoMp3IsRefusedWithItsReason) {
  GiveNarration(0, QStringLiteral("Slide 0.mp3"), 9);
  const QString text = QString::fromStdString(dir / "notes.mp3");
  Write(text, QStringLiteral("hello"));
  Open();
  AnswerImport(text);
  dialogs.MessageAnswers = {MessageAnswer::Yes};
  dialog->btnImportaudio->click();
  ASSERT_EQ(Messages().size(), 2u);
  // Message 0 is the replace question, since page 0 has a narration. Message 1 is the error.
  EXPECT_TRUE(Messages()[1].Text.contains(QStringLiteral("notes.mp3")));
  EXPECT_EQ(Messages()[1].Icon, MessageIcon::Error);
  // The refused import leaves both the page's length and its file as they were.
  EXPECT_EQ(Step(0).FPlayTime, 9);
  EXPECT_EQ(Content(File(QStringLiteral("Slide 0.mp3"))), QStringLiteral("mp3 9"));
}

// Importing the page's own Slide 0.mp3 onto itself must neither truncate nor delete it. The
// content and length stay the same.
TEST_F(RecordAudioTest, ImportingAPagesOwnNarrationKeepsTheFile) {
  GiveNarration(0, QStringLiteral("Slide 0.mp3"), 30);
  Open();
  AnswerImport(File(QStringLiteral("Slide 0.mp3")));
  dialogs.MessageAnswers = {MessageAnswer::Yes};
  dialog->btnImportaudio->click();
  // After import, the file still holds "mp3 30".
  EXPECT_EQ(Content(File(QStringLiteral("Slide 0.mp3"))), QStringLiteral("mp3 30"));
  EXPECT_EQ(Step(0).FPlayName, File(QStringLiteral("Slide 0.mp3")));
  EXPECT_EQ(Step(0).FPlayTime, 30);
}

// Pages 1 and 2 have changed places: each narration is named after the other's index.
TEST_F(RecordAudioTest, AfterPagesMovedANewNarrationLeavesTheOtherPagesFileAlone) {
  // Page 0 has "Slide 1.mp3" and page 1 has "Slide 0.mp3", so recording page 0 cannot reuse the
  // name Slide 0.mp3.
  GiveNarration(0, QStringLiteral("Slide 1.mp3"), 11);
  GiveNarration(1, QStringLiteral("Slide 0.mp3"), 22);
  Open();
  dialogs.MessageAnswers = {MessageAnswer::Yes};
  Record(3);
  // The wanted name belongs to another page, so " (2)" is added before the extension.
  EXPECT_EQ(audio.LastEncoder->OutputFile, File(QStringLiteral("Slide 0 (2).mp3")));
  audio.LastEncoder->Finish();
  Settle();
  EXPECT_EQ(Step(0).FPlayName, File(QStringLiteral("Slide 0 (2).mp3")));
  // Page 1's file under the wanted name keeps its content.
  EXPECT_EQ(Content(File(QStringLiteral("Slide 0.mp3"))), QStringLiteral("mp3 22"));
  EXPECT_EQ(Step(1).FPlayName, File(QStringLiteral("Slide 0.mp3")));
  // Page 1's old file is nobody's any more.
  EXPECT_FALSE(QFile::exists(File(QStringLiteral("Slide 1.mp3"))));

  const QString talk = QString::fromStdString(dir / "talk.mp3");
  Write(talk, QStringLiteral("mp3 40"));
  // Importing to page 1 aims at Slide 1.mp3. After the earlier recording, that name is free.
  ChoosePage(1);
  AnswerImport(talk);
  dialogs.MessageAnswers = {MessageAnswer::Yes};
  dialog->btnImportaudio->click();
  EXPECT_EQ(Step(1).FPlayName, File(QStringLiteral("Slide 1.mp3")));
  // The import onto page 1 does not touch page 0's renamed file.
  EXPECT_EQ(Content(File(QStringLiteral("Slide 0 (2).mp3"))), QStringLiteral("mp3 from wav 1"));
}

// Deleting removes the file and clears the page's name and length. If the file is already gone,
// Delete leaves the page as it is.
TEST_F(RecordAudioTest, DeletingRemovesTheFileUnlessItIsAlreadyGone) {
  GiveNarration(0, QStringLiteral("Slide 0.mp3"), 12);
  GiveNarration(2, QStringLiteral("Slide 2.mp3"), 8);
  // Page 2 keeps its name and length, but its file is removed before the dialog opens.
  QFile::remove(File(QStringLiteral("Slide 2.mp3")));
  Open();
  dialog->btnDelete->click();
  EXPECT_FALSE(QFile::exists(File(QStringLiteral("Slide 0.mp3"))));
  EXPECT_TRUE(Step(0).FPlayName.isEmpty());
  EXPECT_EQ(Step(0).FPlayTime, 0);
  EXPECT_EQ(dialog->lbTime->text(), QStringLiteral("00:00:00"));
  EXPECT_EQ(dialog->cbbfile->itemText(0), QStringLiteral("01. [00:00:00] page 1"));
  EXPECT_EQ(dialog->cbbfile->currentIndex(), 0);
  for (QPushButton* button : {dialog->btnPlayAudio, dialog->btnDelete, dialog->btnStopPlay})
    EXPECT_FALSE(button->isEnabled());

  ChoosePage(2);
  dialog->btnDelete->click();
  // The file was missing, so page 2's narration entry stays.
  EXPECT_EQ(Step(2).FPlayName, File(QStringLiteral("Slide 2.mp3")));
  EXPECT_EQ(Step(2).FPlayTime, 8);
}

// Pages of a project may name one narration file together; deleting it from one of them
// leaves the file to the others, until the last lets go of it.
TEST_F(RecordAudioTest, DeletingASharedNarrationKeepsTheFileForTheOtherPages) {
  // Pages 0 and 3 name the same file.
  GiveNarration(0, QStringLiteral("shared.mp3"), 12);
  GiveNarration(3, QStringLiteral("shared.mp3"), 12);
  Open();
  dialog->btnDelete->click();
  EXPECT_TRUE(Step(0).FPlayName.isEmpty());
  // Page 3 still names the file, so deleting from page 0 only clears page 0.
  EXPECT_EQ(Content(File(QStringLiteral("shared.mp3"))), QStringLiteral("mp3 12"));
  EXPECT_EQ(Step(3).FPlayName, File(QStringLiteral("shared.mp3")));

  ChoosePage(3);
  dialog->btnDelete->click();
  EXPECT_TRUE(Step(3).FPlayName.isEmpty());
  // The last page using the file lets go, so the file is removed.
  EXPECT_FALSE(QFile::exists(File(QStringLiteral("shared.mp3"))));
}

// Deleting while the new take is still encoding removes the narration. The check after Settle
// shows the file does not come back later.
TEST_F(RecordAudioTest, DeletingRightAfterRecordingDeletesTheNewNarration) {
  Open();
  Record(2);
  dialog->btnDelete->click();
  EXPECT_FALSE(QFile::exists(File(QStringLiteral("Slide 0.mp3"))));
  EXPECT_TRUE(Step(0).FPlayName.isEmpty());
  Settle();
  // Any queued end of the encoding does not write the MP3 again.
  EXPECT_FALSE(QFile::exists(File(QStringLiteral("Slide 0.mp3"))));
}

// While playing, Record, Stop Record and Import are disabled. Pause and resume swap in the play
// button's place, and the end of the file brings all of them back.
TEST_F(RecordAudioTest, PlayingPausingResumingAndTheEndOfTheFile) {
  GiveNarration(1, QStringLiteral("Slide 1.mp3"), 6);
  Open();
  ChoosePage(1);
  dialog->btnPlayAudio->click();
  // The player records each file it was asked to play.
  auto& player = *audio.LastPlayer;
  EXPECT_EQ(player.Played, QStringList{File(QStringLiteral("Slide 1.mp3"))});
  EXPECT_EQ(player.Status(), AudioStatus::Running);
  EXPECT_TRUE(dialog->FBusy);
  EXPECT_TRUE(Shown(dialog->btnPausePlay));
  EXPECT_TRUE(dialog->btnPausePlay->isEnabled());
  for (QPushButton* button : {dialog->btnRecord, dialog->btnStopRecord, dialog->btnImportaudio})
    EXPECT_FALSE(button->isEnabled());
  dialog->btnPausePlay->click();
  EXPECT_EQ(player.Status(), AudioStatus::Paused);
  EXPECT_TRUE(Shown(dialog->btnResumePlay));
  dialog->btnResumePlay->click();
  EXPECT_EQ(player.Status(), AudioStatus::Running);
  EXPECT_TRUE(Shown(dialog->btnPausePlay));

  // Reaching the end arrives as a queued event, which Settle delivers.
  player.PlayToEnd();
  Settle();
  EXPECT_FALSE(dialog->FBusy);
  EXPECT_TRUE(Shown(dialog->btnPlayAudio));
  for (QPushButton* button : {dialog->btnRecord, dialog->btnStopRecord, dialog->btnImportaudio})
    EXPECT_TRUE(button->isEnabled());
}

// A file that cannot be decoded is skipped without a message. A missing output device gives an
// error message. In both cases the dialog stays idle and can be closed.
TEST_F(RecordAudioTest, ANarrationThatCannotBePlayedOrNoOutputDeviceLeavesNothingRunning) {
  GiveNarration(0, QStringLiteral("Slide 0.mp3"), 6);
  Write(File(QStringLiteral("Slide 0.mp3")), QStringLiteral("broken"));
  Open();
  dialog->btnPlayAudio->click();
  // "broken" fails to decode, so nothing is played.
  EXPECT_TRUE(audio.LastPlayer->Played.isEmpty());
  EXPECT_FALSE(dialog->FBusy);
  EXPECT_TRUE(Messages().empty());

  Write(File(QStringLiteral("Slide 0.mp3")), QStringLiteral("mp3 6"));
  // The content is valid again, so this time only the missing output device stops playback.
  audio.LastPlayer->NoDevice = true;
  dialog->btnPlayAudio->click();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].Icon, MessageIcon::Error);
  EXPECT_FALSE(dialog->FBusy);
  EXPECT_TRUE(Shown(dialog->btnPlayAudio));
  dialog->btnOK->click();
  EXPECT_FALSE(dialog->isVisible());
}

// Changing page while recording stops the capture and encodes it for the page it was made for:
// five seconds on page 0. Page 3 stays at 0.
TEST_F(RecordAudioTest, ChangingThePageStopsARecordingForItsOwnPage) {
  Open();
  dialog->btnRecord->click();
  Tick(5);
  ChoosePage(3);
  EXPECT_EQ(audio.LastRecorder->Status(), AudioStatus::Idle);
  // The encoder input is page 0's WAV, not the WAV of the page now chosen.
  EXPECT_EQ(audio.LastEncoder->InputFile, File(QStringLiteral("Slide 0.wav")));
  EXPECT_EQ(Step(0).FPlayTime, 5);
  EXPECT_EQ(Step(3).FPlayTime, 0);
  EXPECT_EQ(dialog->cbbfile->currentIndex(), 3);
  EXPECT_EQ(dialog->lbCount->text(), QStringLiteral("Page 4 of 4"));
  // The new page is reported once.
  EXPECT_EQ(selected, std::vector<int>{3});
  EXPECT_FALSE(dialog->btnPlayAudio->isEnabled());  // page 4 has no sound
}

// Changing page stops playback straight away. The busy flag clears only after the queued end of
// the run is handled.
TEST_F(RecordAudioTest, ChangingThePageStopsThePlayback) {
  GiveNarration(0, QStringLiteral("Slide 0.mp3"), 6);
  GiveNarration(1, QStringLiteral("Slide 1.mp3"), 7);
  Open();
  dialog->btnPlayAudio->click();
  ChoosePage(1);
  EXPECT_EQ(audio.LastPlayer->Status(), AudioStatus::Idle);
  EXPECT_TRUE(Shown(dialog->btnPlayAudio));
  EXPECT_TRUE(dialog->btnRecord->isEnabled());
  // The clock shows page 1's 7 seconds.
  EXPECT_EQ(dialog->lbTime->text(), QStringLiteral("00:00:07"));
  Settle();
  EXPECT_FALSE(dialog->FBusy);
}

// A recorder failure stops the clock, encodes the two seconds captured and reports the device's
// message. OK while encoding is still running waits, and the dialog closes when encoding finishes.
TEST_F(RecordAudioTest, ADeviceThatGivesUpEndsTheRecordingAndKeepsWhatItCaptured) {
  Open();
  dialog->btnRecord->click();
  Tick(2);
  // The failure arrives queued, so Settle delivers it.
  audio.LastRecorder->Fail(QStringLiteral("The sound input device stopped working."));
  Settle();
  EXPECT_FALSE(dialog->tmrAudio->isActive());
  EXPECT_EQ(audio.LastEncoder->Status(), AudioStatus::Running);
  EXPECT_EQ(Step(0).FPlayTime, 2);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].Text, QStringLiteral("The sound input device stopped working."));
  dialog->btnOK->click();
  // Encoding is still running, so the dialog stays open.
  EXPECT_TRUE(dialog->isVisible());
  audio.LastEncoder->Finish();
  Settle();
  EXPECT_FALSE(dialog->isVisible());
}

// Importing during a recording drops the take. The capture stops, the WAV is removed and nothing
// is encoded, so the dialog can close at once.
TEST_F(RecordAudioTest, ImportingDuringARecordingDropsTheRecordingAndLeavesNothingToWaitFor) {
  const QString talk = QString::fromStdString(dir / "talk.mp3");
  Write(talk, QStringLiteral("mp3 15"));
  Open();
  dialog->btnRecord->click();
  // This is the silent-take state, in which the capture is still running.
  Tick(0);  // no sound: the warning, but the capture still runs
  AnswerImport(talk);
  dialog->btnImportaudio->click();
  EXPECT_EQ(audio.LastRecorder->Status(), AudioStatus::Idle);
  // The dropped take leaves no WAV behind.
  EXPECT_FALSE(QFile::exists(File(QStringLiteral("Slide 0.wav"))));
  EXPECT_EQ(audio.LastEncoder->Runs, 0);
  EXPECT_EQ(Step(0).FPlayTime, 15);
  EXPECT_FALSE(dialog->FBusy);
  dialog->btnOK->click();
  EXPECT_FALSE(dialog->isVisible());
}

// One way of closing the dialog, named for the generated test name.
struct CloseCase {
  const char* name;
  void (*close)(TfrmRecordAudio&);
};

// Prints the case name in gtest failure messages instead of raw bytes.
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

// Runs the fixture once for each closing method listed in INSTANTIATE_TEST_SUITE_P.
class ClosingWhileBusy : public RecordAudioTest, public testing::WithParamInterface<CloseCase> {};

// OK, the title-bar button and Escape all wait for a running encoding or playback.
TEST_P(ClosingWhileBusy, WaitsForTheEndOfTheEncodingOrPlayback) {
  // Page 1 gets a narration so that the third part of the test has something to play.
  GiveNarration(1, QStringLiteral("Slide 1.mp3"), 6);
  Open();
  // Nothing runs: closes at once.
  GetParam().close(*dialog);
  EXPECT_FALSE(dialog->isVisible());

  Open();
  dialog->btnRecord->click();
  Tick(3);
  // Closing while recording stops the capture. The encoding then keeps the dialog open until it
  // ends.
  GetParam().close(*dialog);  // stops the recording, which starts the encoding
  EXPECT_EQ(audio.LastRecorder->Status(), AudioStatus::Idle);
  EXPECT_TRUE(dialog->isVisible());
  // FCloseWhenDone marks a pending close, which is carried out when the run ends.
  EXPECT_TRUE(dialog->FCloseWhenDone);
  // While a close is pending, record and page choice are disabled, so no new run can delay it.
  EXPECT_FALSE(dialog->btnRecord->isEnabled());  // nothing new may start now
  EXPECT_FALSE(dialog->cbbfile->isEnabled());
  audio.LastEncoder->Finish();
  Settle();
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(Content(File(QStringLiteral("Slide 0.mp3"))), QStringLiteral("mp3 from wav 1"));

  Open();
  ChoosePage(1);
  dialog->btnPlayAudio->click();
  GetParam().close(*dialog);
  EXPECT_EQ(audio.LastPlayer->Status(), AudioStatus::Idle);
  EXPECT_TRUE(dialog->isVisible());
  // Stopping playback ends its run through a queued event. The pending close happens when Settle
  // delivers it.
  Settle();
  EXPECT_FALSE(dialog->isVisible());
}

// Three closing methods: the OK button, close() as from the title bar, and the Escape key. Each
// name becomes the test-name suffix.
INSTANTIATE_TEST_SUITE_P(Ways, ClosingWhileBusy,
                         testing::Values(CloseCase{"Ok", [](TfrmRecordAudio& d) { d.btnOK->click(); }},
                                         CloseCase{"TitleBar", [](TfrmRecordAudio& d) { d.close(); }},
                                         CloseCase{"Escape",
                                                   [](TfrmRecordAudio& d) { QTest::keyClick(&d, Qt::Key_Escape); }}),
                         [](const testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

// Destroying the dialog mid-encoding still finishes the work. The MP3 is written, the WAV removed
// and the page keeps the new 3-second length.
TEST_F(RecordAudioTest, ReleasingTheDialogMidEncodingStillSettlesThePage) {
  GiveNarration(0, QStringLiteral("Slide 0.mp3"), 20);
  Open();
  dialogs.MessageAnswers = {MessageAnswer::Yes};
  Record(3);
  // Destruction happens here, with the encoder never finished by the test.
  dialog.reset();
  EXPECT_EQ(Content(File(QStringLiteral("Slide 0.mp3"))), QStringLiteral("mp3 from wav 1"));
  EXPECT_FALSE(QFile::exists(File(QStringLiteral("Slide 0.wav"))));
  EXPECT_EQ(Step(0).FPlayTime, 3);
}
