// The narration dialog on real devices: a private sound server's silent microphone and
// null output. Skipped, saying why, where no such server can be started.
#include "editor/dialogs/record_audio_dialog.h"

#include "common/ui_strings.h"
#include "editor/book/step_list.h"
#include "null_sound_server.h"
#include "platform/audio/mp3_decoder.h"
#include "platform/audio/qt_audio_components.h"
#include "platform/thumbs/thumb_list_view.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/support/scoped_temp_dir.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Runs the event loop until `done` holds or the time is up.
template <class Condition>
bool WaitFor(Condition done, int ms) {
  const QDeadlineTimer deadline(ms);
  while (!done() && !deadline.hasExpired()) QTest::qWait(20);
  return done();
}

TEST(RecordAudioOnADevice, RecordsEncodesAndPlaysAPageNarration) {
  SKIP_WITHOUT_SOUND_SERVER();
  ScopedTempDir dir;
  const QString music = QString::fromStdString(dir / "backgroundmusic");
  QDir().mkpath(music);
  common::LanguageFile.clear();
  common::UiStrings[34] = "No sound";
  lc::TStepList book;
  lc::ThumbListView thumbs;
  for (int i = 0; i < 2; ++i) {
    book.AddStep(std::make_shared<lc::TStepItems>());
    thumbs.appendImage(QString::fromStdString(dir / "page.jpg"));
  }
  ScriptedDialogs dialogs;
  lc::audio::QtAudioComponents audio;
  const QString mp3 = music + QStringLiteral("/Slide 0.mp3");
  {
    TfrmRecordAudio dialog(RecordAudioContext{book, thumbs, music, {}, dialogs, audio, nullptr});
    dialog.show();
    dialog.btnRecord->click();
    // The clock ticks on its own, and the device has delivered sound by its first tick.
    EXPECT_TRUE(WaitFor([&] { return dialog.lbTime->text() == QStringLiteral("00:00:02"); }, 10000))
        << dialog.lbTime->text().toStdString();
    EXPECT_TRUE(dialogs.Log.empty()) << "warned: " << dialogs.Log.front().Text.toStdString();
    dialog.btnOK->click();  // stops, encodes, then closes
    EXPECT_TRUE(WaitFor([&] { return !dialog.isVisible(); }, 20000));
  }
  const lc::TStepItems& page = *book.GetStep(0);
  EXPECT_EQ(page.FPlayName, mp3);
  EXPECT_GE(page.FPlayTime, 2);
  EXPECT_FALSE(QFile::exists(music + QStringLiteral("/Slide 0.wav")));
  lc::audio::Mp3Decoder decoder(mp3.toStdString());
  EXPECT_EQ(decoder.Format(), (lc::audio::PcmFormat{44100, 16, 2}));
  EXPECT_EQ(decoder.Details().BitRate, 128);
  EXPECT_EQ(decoder.Seconds(), page.FPlayTime);

  TfrmRecordAudio dialog(RecordAudioContext{book, thumbs, music, {}, dialogs, audio, nullptr});
  dialog.show();
  dialog.btnPlayAudio->click();
  EXPECT_TRUE(dialog.FBusy);
  EXPECT_TRUE(WaitFor([&] { return !dialog.FBusy; }, 15000));
  EXPECT_TRUE(dialog.btnPlayAudio->isVisible());
  EXPECT_TRUE(dialogs.Log.empty());
}

}  // namespace
