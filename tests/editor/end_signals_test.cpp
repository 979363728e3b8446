// The editor asked to end (SIGTERM, SIGINT, SIGHUP) while it works: the job stops as on
// Cancel and the program ends on the first signal, as it ends when idle, leaving no working
// folder, preview folder or page renderer behind. The editor runs as its program runs it,
// with a script in place of its user (scripted_editor).
#include "common/protocol/renderer_protocol.h"
#include "tests/editor/mainwindow/main_window_fixture.h"
#include "tests/renderer/test_pdf.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QtTest/QTest>

#include <unistd.h>
#include <csignal>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Far more than an end takes (a few seconds at most); only a lost signal reaches it.
constexpr int kWait = 30000;

class EndSignalsTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    InstallViewer();
    InstallDefaultPictures();
    fs::copy_file(FAKE_RENDERER, fs::path(AppDir()) / renderer_protocol::kRendererFileName);
    // Page 3 keeps the renderer busy for good: the import waits in that request.
    FScript.emplace("FAKE_RENDERER_SCRIPT", "hang-on-page=3");
    FLog.emplace("FAKE_RENDERER_LOG", (FTemp / "renderer.log").c_str());
    ASSERT_TRUE(WriteTestPdf(QString::fromStdString(FTemp / "six.pdf"), QList<QColor>(6, Qt::blue)));
  }

  std::unique_ptr<QProcess> Run(const QString& job) {
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A group of its own: an editor that does not end is taken down with its renderer and
    // its web engine's processes, which would otherwise outlive the test.
    process->setChildProcessModifier([] { ::setpgid(0, 0); });
    process->start(QStringLiteral(SCRIPTED_EDITOR),
                   {QString::fromStdString(AppDir() + "/"), job, QString::fromStdString(FTemp / "six.pdf")});
    EXPECT_TRUE(process->waitForStarted());
    return process;
  }

  static bool SaysLine(QProcess& process, const QByteArray& line) {
    const QDeadlineTimer deadline(kWait);
    while (!deadline.hasExpired()) {
      while (process.canReadLine())
        if (process.readLine().trimmed() == line) return true;
      if (process.state() != QProcess::Running) return false;
      process.waitForReadyRead(int(deadline.remainingTime()));
    }
    return false;
  }

  pid_t RendererPid() const {
    std::istringstream log(ReadFile(FTemp / "renderer.log"));
    for (std::string line; std::getline(log, line);)
      if (line.rfind("pid ", 0) == 0) return pid_t(std::stoi(line.substr(4)));
    return 0;
  }

  std::optional<ScopedEnv> FScript;
  std::optional<ScopedEnv> FLog;
};

TEST_F(EndSignalsTest, TheFirstSignalEndsTheEditorWhileItWorks) {
  struct Case {
    const char* job;
    int signal;
    const char* ready;  // the line said once the job is where the signal should find it
  };
  const Case cases[] = {
      {"import", SIGTERM, nullptr},
      {"import", SIGINT, nullptr},
      {"preview", SIGTERM, "preview shown"},
      {"preview", SIGHUP, "preview shown"},
      {"preview-closed", SIGTERM, "preview closed"},
      {"publish", SIGTERM, "publish dialog shown"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.job) + " " + strsignal(c.signal));
    // What an editor that did not end left behind must not pass for this one's work.
    fs::remove_all(WorkDir());
    fs::remove(FTemp / "renderer.log");
    const std::unique_ptr<QProcess> editor = Run(QString::fromLatin1(c.job));
    if (c.ready)
      ASSERT_TRUE(SaysLine(*editor, c.ready));
    else  // two pages written, the third one asked for
      ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(WorkDir() + ".import/2.jpg"); }, kWait));

    const pid_t pid = pid_t(editor->processId());
    ::kill(pid, c.signal);
    const bool ended = editor->waitForFinished(kWait);
    EXPECT_TRUE(ended) << "the editor runs on";
    if (!ended) {
      ::kill(-pid, SIGKILL);
      editor->waitForFinished();
      continue;
    }
    EXPECT_EQ(editor->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(editor->exitCode(), 0);
    // It ended as it ends when idle: the working folder, the Preview folder and the import's
    // pages with it, are gone.
    EXPECT_FALSE(fs::exists(WorkDir()));
    if (const pid_t renderer = RendererPid()) {
      EXPECT_TRUE(QTest::qWaitFor([&] { return ::kill(renderer, 0) != 0; }, kWait)) << "the renderer runs on";
    }
  }
}

}  // namespace
