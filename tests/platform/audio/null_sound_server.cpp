/*
 * Starts a private pulseaudio daemon once for the whole test program and shares it with the device
 * tests. A global test environment builds the NullSoundServer before the first test and destroys
 * it after the last, and SharedNullSoundServer hands out that instance. The constructor first
 * points PULSE_SERVER at a socket in the server's own folder. It then writes a startup script that
 * loads a null output, a silent default input and a remapped copy of the output's monitor, starts
 * the daemon and polls the socket until it accepts a connection. On each failure it stores a
 * reason in FWhyNot and returns early. The destructor ends the daemon.
 */
#include "null_sound_server.h"

#include <QAudioDevice>
#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QMediaDevices>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <csignal>
#include <cstdlib>
#include <fstream>

namespace {

// Used both for waitForStarted and for the socket deadline, so startup can take up to about twice
// this long in all.
constexpr int kStartMs = 10000;

NullSoundServer* gServer = nullptr;

class SoundServerEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    FServer = std::make_unique<NullSoundServer>();
    gServer = FServer.get();
  }
  void TearDown() override {
    gServer = nullptr;
    FServer.reset();
  }

 private:
  std::unique_ptr<NullSoundServer> FServer;
};

const testing::Environment* const kSoundServer = testing::AddGlobalTestEnvironment(new SoundServerEnvironment);

// Each probe waits at most 200 ms; the probe socket disconnects when it goes out of scope.
bool Connectable(const QString& socket) {
  QLocalSocket probe;
  probe.connectToServer(socket);
  return probe.waitForConnected(200);
}

}  // namespace

NullSoundServer* SharedNullSoundServer() { return gServer; }

// Returns the matching input's position plus one, so the first listed input gives 1, and -1 when
// no input has the loopback id.
int LoopbackDevice() {
  const QList<QAudioDevice> inputs = QMediaDevices::audioInputs();
  for (int i = 0; i < inputs.size(); ++i)
    if (inputs[i].id() == QByteArray(NullSoundServer::kLoopbackName)) return i + 1;
  return -1;
}

NullSoundServer::NullSoundServer() {
  // findExecutable searches PATH and returns an empty string when nothing is found.
  const QString program = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
  // Whatever happens, this program's clients never reach another server.
  const QString socket = QString::fromStdString(FDir / "native");
  ::setenv("PULSE_SERVER", ("unix:" + socket.toStdString()).c_str(), 1);
  // The early return comes after setenv, so even without a daemon the clients are pointed only at
  // the private socket.
  if (program.isEmpty()) {
    FWhyNot = "the program pulseaudio is not installed";
    return;
  }
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  const QString home = QString::fromStdString(FDir.Path());
  // Home, config, state and runtime folders all point into the private folder, so the daemon reads
  // no user configuration and keeps its files there.
  for (const char* name : {"HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "PULSE_RUNTIME_PATH"})
    env.insert(QString::fromLatin1(name), home);
  // The daemon would otherwise inherit the PULSE_SERVER set above, because systemEnvironment is
  // read after that setenv.
  env.remove(QStringLiteral("PULSE_SERVER"));
  FDaemon.setProcessEnvironment(env);
  FDaemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  // A test program that dies takes its server along; one left alone also ends once idle.
  FDaemon.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
  // The default input is a silent microphone that delivers from the first moment. The
  // desktop lists no monitors as inputs, so the loopback input is a copy of the null
  // output's monitor: whatever is played can be recorded again.
  const std::string script = FDir / "leafcast.pa";
  std::ofstream(script) << "load-module module-null-sink sink_name=leafcast_null\n"
                        << "load-module module-null-source source_name=leafcast_mic\n"
                        << "load-module module-remap-source master=leafcast_null.monitor source_name=" << kLoopbackName
                        << "\n"
                        << "set-default-sink leafcast_null\n"
                        << "set-default-source leafcast_mic\n"
                        << "load-module module-native-protocol-unix auth-anonymous=1 socket=" << socket.toStdString()
                        << "\n";
  // -n skips the default startup script and -F runs the one written above; shared memory is off
  // and the daemon exits after 20 idle seconds.
  FDaemon.start(program, {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=20"),
                          QStringLiteral("--use-pid-file=no"), QStringLiteral("--disable-shm=yes"),
                          QStringLiteral("--log-level=error"), QStringLiteral("-F"), QString::fromStdString(script)});
  if (!FDaemon.waitForStarted(kStartMs)) {
    FWhyNot = "pulseaudio did not start: " + FDaemon.errorString().toStdString();
    return;
  }
  const QDeadlineTimer deadline(kStartMs);
  // Polls every 50 ms and gives up early if the daemon has already exited.
  while (!Connectable(socket)) {
    if (FDaemon.state() != QProcess::Running || deadline.hasExpired()) {
      FWhyNot = "pulseaudio did not open its socket";
      return;
    }
    QThread::msleep(50);
  }
}

// Asks politely first, then kills if the daemon has not finished within three seconds.
NullSoundServer::~NullSoundServer() {
  if (FDaemon.state() == QProcess::NotRunning) return;
  FDaemon.terminate();
  if (!FDaemon.waitForFinished(3000)) {
    FDaemon.kill();
    FDaemon.waitForFinished(3000);
  }
}
