// The program `leafcast` as users start it: one copy at a time, its working folder made at
// the start and removed at the end, its settings saved last.
#include "platform/registry.h"
#include "tests/editor/mainwindow/main_window_fixture.h"

#include <QProcess>
#include <QtTest/QTest>

#include <csignal>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace {

constexpr int kStartWait = 60000;

class LeafcastProgramTest : public ::testing::Test {
 protected:
  LeafcastProgramTest() {
    FEnv = QProcessEnvironment::systemEnvironment();
    FEnv.insert("QT_QPA_PLATFORM", "offscreen");
    FEnv.insert("XDG_DATA_HOME", QString::fromStdString(FTemp / "data"));
    FEnv.insert("LEAFCAST_REGISTRY_DIR", QString::fromStdString(FTemp / "registry"));
    FEnv.insert("XDG_RUNTIME_DIR", QString::fromStdString(FTemp / "run"));
  }

  ~LeafcastProgramTest() override {
    for (auto& process : FProcesses)
      if (process->state() != QProcess::NotRunning) {
        process->kill();
        process->waitForFinished();
      }
  }

  QProcess& Launch(QProcess::ProcessChannelMode channels = QProcess::ForwardedErrorChannel) {
    auto& process = *FProcesses.emplace_back(std::make_unique<QProcess>());
    process.setProcessEnvironment(FEnv);
    process.setProcessChannelMode(channels);
    process.start(QStringLiteral(LEAFCAST_APP_DIR "/leafcast"), {});
    EXPECT_TRUE(process.waitForStarted());
    return process;
  }

  std::string WorkDir() const { return FTemp / "data/Corvale/leafcast/"; }

  // The window has built its working folder and takes requests to end: the program
  // catches SIGTERM once its window is up.
  bool WaitUntilRunning(QProcess& process) {
    return QTest::qWaitFor(
        [&] {
          return process.state() == QProcess::Running && fs::is_directory(WorkDir() + "files/backgroundmusic") &&
                 CatchesTerminate(process.processId());
        },
        kStartWait);
  }

  static bool CatchesTerminate(qint64 pid) {
    std::istringstream status(ReadFile("/proc/" + std::to_string(pid) + "/status"));
    for (std::string line; std::getline(status, line);)
      if (line.rfind("SigCgt:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1;
    return false;
  }

  static bool Ends(QProcess& process, int exitCode = 0) {
    const bool ended = process.waitForFinished(kStartWait);
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), exitCode);
    return ended;
  }

  // Whether the settings store holds the saved settings.
  bool SettingsSaved() const {
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(FTemp / "registry", error))
      if (entry.path().filename() == ".values" && ReadFile(entry.path()).find("FlashSavePath") != std::string::npos)
        return true;
    return false;
  }

  ScopedTempDir FTemp;
  QProcessEnvironment FEnv;
  std::vector<std::unique_ptr<QProcess>> FProcesses;
};

}  // namespace

TEST_F(LeafcastProgramTest, SecondStartEndsAtOnceAndTheFirstGoesOn) {
  QProcess& first = Launch();
  ASSERT_TRUE(WaitUntilRunning(first));
  EXPECT_TRUE(fs::is_directory(FTemp / "data/Corvale/qvl/Templates"));
  WriteFile(WorkDir() + "files/normalpic/1.jpg", "a page of the first copy");
  fs::remove_all(FTemp / "registry");

  QProcess& second = Launch();
  ASSERT_TRUE(Ends(second));
  // The refused copy still read and wrote the settings, and touched nothing else.
  EXPECT_TRUE(SettingsSaved());
  EXPECT_EQ(first.state(), QProcess::Running);
  EXPECT_EQ(ReadFile(WorkDir() + "files/normalpic/1.jpg"), "a page of the first copy");

  // Asked to end, the first copy closes its window: the working folder goes, then the
  // settings are saved.
  fs::remove_all(FTemp / "registry");
  first.terminate();
  ASSERT_TRUE(Ends(first));
  EXPECT_FALSE(fs::exists(WorkDir()));
  EXPECT_TRUE(SettingsSaved());

  // With the first copy gone, the next start runs.
  QProcess& third = Launch();
  EXPECT_TRUE(WaitUntilRunning(third));
  third.terminate();
  EXPECT_TRUE(Ends(third));
}

// An editor started from a terminal, a timer or another desktop has no runtime folder, or
// another one; it would share the first one's working folder, so it ends as any second
// start does, and the first one's pages stay.
TEST_F(LeafcastProgramTest, ASecondStartFromAnotherSessionEndsToo) {
  QProcess& first = Launch();
  ASSERT_TRUE(WaitUntilRunning(first));
  WriteFile(WorkDir() + "files/normalpic/1.jpg", "a page of the first copy");
  const struct {
    const char* name;
    const char* runtime;  // null: none set
  } sessions[] = {{"no runtime folder", nullptr}, {"another runtime folder", "other-run"}};
  for (const auto& session : sessions) {
    SCOPED_TRACE(session.name);
    if (session.runtime)
      FEnv.insert("XDG_RUNTIME_DIR", QString::fromStdString(FTemp / session.runtime));
    else
      FEnv.remove("XDG_RUNTIME_DIR");
    QProcess& second = Launch();
    ASSERT_TRUE(Ends(second));
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_EQ(ReadFile(WorkDir() + "files/normalpic/1.jpg"), "a page of the first copy");
  }
  first.terminate();
  ASSERT_TRUE(Ends(first));
}

TEST_F(LeafcastProgramTest, AfterACrashTheNextStartReusesTheWorkingFolder) {
  QProcess& crashed = Launch();
  ASSERT_TRUE(WaitUntilRunning(crashed));
  WriteFile(WorkDir() + "files/normalpic/1.jpg", "left by the crash");
  crashed.kill();
  crashed.waitForFinished();
  ASSERT_TRUE(fs::exists(WorkDir() + "files/normalpic/1.jpg"));

  // Once its window takes requests to end, the start has taken every decision that could
  // end it or clear the folder: the lock, the working folder.
  QProcess& next = Launch();
  ASSERT_TRUE(WaitUntilRunning(next));
  EXPECT_EQ(next.state(), QProcess::Running);
  EXPECT_EQ(ReadFile(WorkDir() + "files/normalpic/1.jpg"), "left by the crash");
  next.terminate();
  ASSERT_TRUE(Ends(next));
  EXPECT_FALSE(fs::exists(WorkDir()));
}

// A stored setting of the wrong type does not stop the editor, and it says so.
TEST_F(LeafcastProgramTest, AWronglyTypedSettingIsReported) {
  {
    ScopedEnv store("LEAFCAST_REGISTRY_DIR", (FTemp / "registry").c_str());
    platform::Registry registry;
    registry.OpenKey(editor::kSettingsRegistryKey, true);
    registry.WriteString("FontSize", "big");
  }
  QProcess& program = Launch(QProcess::SeparateChannels);
  ASSERT_TRUE(WaitUntilRunning(program));
  program.terminate();
  ASSERT_TRUE(Ends(program));
  EXPECT_TRUE(program.readAllStandardError().contains(
      "leafcast: a stored setting was not loaded: Invalid data type for 'FontSize'"));
}
