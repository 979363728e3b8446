#pragma once

#include <QProcess>

#include <memory>
#include <string>

#include "tests/support/scoped_temp_dir.h"

// A private sound server for tests that need real devices: a PulseAudio daemon of its
// own in a temporary folder, with a null output, a silent default input and a loopback
// input that records what is played.
// The program's sound clients are pointed at it (PULSE_SERVER), so this must exist before
// anything in the process asks for sound devices.
class NullSoundServer {
 public:
  static constexpr char kLoopbackName[] = "leafcast_loopback";

  NullSoundServer();
  ~NullSoundServer();
  NullSoundServer(const NullSoundServer&) = delete;
  NullSoundServer& operator=(const NullSoundServer&) = delete;

  bool Started() const { return FWhyNot.empty(); }
  // Why no server could be started, for the skip message.
  const std::string& WhyNot() const { return FWhyNot; }

 private:
  ScopedTempDir FDir;
  QProcess FDaemon;
  std::string FWhyNot;
};

// The one server of a test program, started before the first test and stopped after the
// last; nullptr outside that time.
NullSoundServer* SharedNullSoundServer();

// The recorder's device number of the loopback input; -1 when the desktop does not list it.
int LoopbackDevice();

// Skips the current test, saying why, when the shared server is not running.
#define SKIP_WITHOUT_SOUND_SERVER()                                                                \
  do {                                                                                             \
    if (!SharedNullSoundServer() || !SharedNullSoundServer()->Started())                           \
      GTEST_SKIP() << "No sound device for this test: "                                            \
                   << (SharedNullSoundServer() ? SharedNullSoundServer()->WhyNot() : "no server"); \
  } while (false)
