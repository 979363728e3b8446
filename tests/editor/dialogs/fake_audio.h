#pragma once

// Stand-ins for the narration dialog's sound components: nothing is captured, encoded or
// played, the test decides when each run ends, and the files the dialog looks at are
// written with contents that tell where they came from.
#include "platform/audio/audio_components.h"
#include "platform/audio/audio_error.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

namespace fake_audio {

inline QString Content(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

inline void Write(const QString& path, const QString& content) {
  QFile file(path);
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(content.toUtf8());
}

// Writes "wav <n>" for its n-th run; the bytes delivered are the test's to set.
class Recorder final : public lc::audio::WaveRecorder {
 public:
  bool NoDevice = false;
  std::int64_t Bytes = 0;
  int Runs = 0;

  std::int64_t BytesDelivered() const override { return Bytes; }
  // The device gives up in the middle of a recording.
  void Fail(const QString& why) {
    SetErrorText(why);
    Ended();
  }

 protected:
  void DoRun() override {
    if (NoDevice) throw lc::audio::AudioDeviceError("There is no sound input device to record from.");
    Bytes = 0;
    Write(FileName, QStringLiteral("wav %1").arg(++Runs));
  }
  void DoPause() override {}
  void DoResume() override {}
  void DoStop(bool) override { Ended(); }
};

// Its output reads "mp3 from <content of the WAV file>".
class Encoder final : public lc::audio::Mp3Encoder {
 public:
  QString FailWith;  // the next runs end with this error
  int Runs = 0;

  // The running encoding ends; its Done follows from the event loop.
  void Finish() {
    if (Status() == lc::audio::AudioStatus::Idle) return;
    Complete();
    Ended();
  }

 protected:
  void DoRun() override { ++Runs; }
  void DoPause() override {}
  void DoResume() override {}
  void DoStop(bool) override {}
  void DoWaitForEnd() override { Complete(); }

 private:
  void Complete() {
    if (FailWith.isEmpty())
      Write(OutputFile, QStringLiteral("mp3 from ") + Content(InputFile));
    else
      SetErrorText(FailWith);
  }
};

// Plays files whose content starts with "mp3".
class Player final : public lc::audio::Mp3Player {
 public:
  bool NoDevice = false;
  QString Opened;
  QStringList Played;

  bool SetFileName(const QString& fileName) override {
    Opened = Content(fileName).startsWith(QStringLiteral("mp3")) ? fileName : QString();
    return !Opened.isEmpty();
  }
  void PlayToEnd() { Ended(); }

 protected:
  void DoRun() override {
    if (NoDevice) throw lc::audio::AudioDeviceError("There is no sound output device to play on.");
    Played << Opened;
  }
  void DoPause() override {}
  void DoResume() override {}
  void DoStop(bool) override { Ended(); }
};

// Keeps a view of the components it made last. "mp3 <n>" files last n seconds, encoded
// ones none; anything else is not an MP3.
class Components final : public lc::audio::AudioComponents {
 public:
  Recorder* LastRecorder = nullptr;
  Encoder* LastEncoder = nullptr;
  Player* LastPlayer = nullptr;
  bool NoDevice = false;

  std::unique_ptr<lc::audio::WaveRecorder> CreateRecorder() override {
    auto made = std::make_unique<Recorder>();
    made->NoDevice = NoDevice;
    LastRecorder = made.get();
    return made;
  }
  std::unique_ptr<lc::audio::Mp3Encoder> CreateEncoder() override {
    auto made = std::make_unique<Encoder>();
    LastEncoder = made.get();
    return made;
  }
  std::unique_ptr<lc::audio::Mp3Player> CreatePlayer() override {
    auto made = std::make_unique<Player>();
    made->NoDevice = NoDevice;
    LastPlayer = made.get();
    return made;
  }
  std::int32_t Mp3Seconds(const QString& fileName) override {
    const QString content = Content(fileName);
    if (!content.startsWith(QStringLiteral("mp3 ")))
      throw lc::audio::AudioError(('"' + fileName + "\" is not an MP3 file that can be played.").toStdString());
    return content.mid(4).toInt();
  }
};

}  // namespace fake_audio
