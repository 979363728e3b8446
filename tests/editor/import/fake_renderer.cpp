// A stand-in for the page renderer that does what its script says and writes down every
// message it gets, so tests can see exactly what the editor delivered and how.
//
// FAKE_RENDERER_LOG: file that gets one line per event. FAKE_RENDERER_SCRIPT: comma-separated
// steps: report=<state> (start-up reports, in order; default report=3), exit-at-start,
// no-idle, state0-on-page=<n>, die-on-page=<n>, hang-on-page=<n>, refuse-page=<n> (answers 0
// and writes nothing), cannot-write-page=<n> (answers as the renderer does when the page's
// picture cannot be written for a full disk, and writes nothing), refuse-job (answers 0 to the
// start of the job), gate-posted (a posted
// page waits until the file "<log>.release" exists), pages=<n> (the answer to the page count,
// 0 by default: not told). Everything else is answered with 1.

#include "common/protocol/renderer_protocol.h"
#include "platform/messages/channel_pair.h"
#include "platform/messages/message_channel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>

#include <unistd.h>
#include <cerrno>

namespace rp = renderer_protocol;
using namespace std::chrono_literals;

namespace {

constexpr std::int64_t kFakeId = 4242;

struct Script {
  QList<int> Reports;
  bool ExitAtStart = false;
  bool NoIdle = false;
  int State0OnPage = 0;
  int DieOnPage = 0;
  int HangOnPage = 0;
  int RefusePage = 0;
  int CannotWritePage = 0;
  bool RefuseJob = false;
  bool GatePosted = false;
  int Pages = 0;
};

Script ReadScript() {
  Script script;
  for (const QString& step : qEnvironmentVariable("FAKE_RENDERER_SCRIPT").split(',', Qt::SkipEmptyParts)) {
    const QString name = step.section('=', 0, 0);
    const int value = step.section('=', 1).toInt();
    if (name == "report")
      script.Reports << value;
    else if (name == "exit-at-start")
      script.ExitAtStart = true;
    else if (name == "no-idle")
      script.NoIdle = true;
    else if (name == "state0-on-page")
      script.State0OnPage = value;
    else if (name == "die-on-page")
      script.DieOnPage = value;
    else if (name == "hang-on-page")
      script.HangOnPage = value;
    else if (name == "refuse-page")
      script.RefusePage = value;
    else if (name == "cannot-write-page")
      script.CannotWritePage = value;
    else if (name == "refuse-job")
      script.RefuseJob = true;
    else if (name == "gate-posted")
      script.GatePosted = true;
    else if (name == "pages")
      script.Pages = value;
  }
  if (script.Reports.isEmpty()) script.Reports << rp::kStateReady;
  return script;
}

void Log(const QString& line) {
  QFile file(qEnvironmentVariable("FAKE_RENDERER_LOG"));
  if (file.open(QIODevice::Append)) file.write(line.toUtf8() + '\n');
}

QString Describe(const platform::Message& m, bool sent) {
  QString line = QStringLiteral("%1 %2 w=%3 l=%4").arg(sent ? "sent" : "posted").arg(m.Id).arg(m.WParam).arg(m.LParam);
  if (m.Id == rp::kCopyData) {
    QByteArray shown = m.Data;
    shown.replace('\0', "\\0");
    line += QStringLiteral(" code=%1 cb=%2 text=%3").arg(m.DataCode).arg(m.Data.size()).arg(QString::fromUtf8(shown));
  }
  return line;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const Script script = ReadScript();
  Log(QStringLiteral("pid %1").arg(::getpid()));
  Log(QStringLiteral("args ") + app.arguments().mid(1).join(' '));
  if (script.ExitAtStart) return 3;

  QString endpoint;
  for (const QString& argument : app.arguments())
    if (argument.startsWith("-M")) endpoint = argument.mid(2);
  QString error;
  platform::UniqueFd end = platform::AdoptInheritedChannel(endpoint, error);
  if (!end.Valid()) {
    Log("bad endpoint " + error);
    return 2;
  }
  platform::MessageChannel channel(std::move(end));
  // Queued, so that a quit posted just before the channel closed is still handled first.
  QObject::connect(
      &channel, &platform::MessageChannel::Disconnected, &app,
      [&app] {
        Log("closed");
        app.quit();
      },
      Qt::QueuedConnection);

  QString folder;
  auto handle = [&](const platform::Message& m, bool sent) -> std::int64_t {
    Log(Describe(m, sent));
    if (m.Id == rp::kCopyData && m.DataCode == rp::kOutputFolder)
      folder = QString::fromUtf8(m.Data.left(m.Data.indexOf('\0')));
    if (m.Id == rp::kQuit) {
      app.quit();
      return 0;
    }
    if (m.Id == rp::kStartJob) return script.RefuseJob ? 0 : 1;
    if (m.Id == rp::kPageCount) return script.Pages;
    if (m.Id != rp::kRenderPage) return 1;
    const int page = static_cast<int>(m.WParam);
    if (page == script.RefusePage) return rp::kPageNotDrawn;
    if (page == script.CannotWritePage) return rp::PageNotWritten(ENOSPC);
    if (page == script.DieOnPage) ::_exit(1);
    if (page == script.HangOnPage) QThread::sleep(3600);
    if (!sent && script.GatePosted)
      while (!QFile::exists(qEnvironmentVariable("FAKE_RENDERER_LOG") + ".release")) QThread::msleep(10);
    if (page == script.State0OnPage) {
      platform::Message state;
      state.Id = rp::kProcessorState;
      state.WParam = 0;
      channel.Send(state, 10s);
    }
    QFile picture(QDir(folder).filePath(QStringLiteral("%1.jpg").arg(page)));
    if (picture.open(QIODevice::WriteOnly)) picture.write("fake");
    return 1;
  };
  channel.SetHandler([&](const platform::Message& m) { return handle(m, channel.InSend()); });

  for (const int state : script.Reports) {
    platform::Message report;
    report.Id = rp::kProcessorState;
    report.WParam = static_cast<std::uint64_t>(state);
    report.LParam = kFakeId;
    channel.Send(report, 10s);
  }
  if (script.NoIdle) QThread::sleep(3600);
  channel.ReportIdle();
  return app.exec();
}
