#include "fake_renderer_fixture.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <csignal>

void FakeRendererTest::NewFolder() {
  dir_ = std::make_unique<QTemporaryDir>();
  ASSERT_TRUE(dir_->isValid());
  ASSERT_TRUE(QDir().mkpath(OutputFolder()));
  qputenv("FAKE_RENDERER_LOG", dir_->filePath("log").toUtf8());
  // Clears any steps left by an earlier run, so the next start uses the default script.
  Script({});
}

void FakeRendererTest::Script(const QString& steps) { qputenv("FAKE_RENDERER_SCRIPT", steps.toUtf8()); }

QStringList FakeRendererTest::LogLines() const {
  QFile file(dir_->filePath("log"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

QStringList FakeRendererTest::Messages() const {
  QStringList messages;
  for (const QString& line : LogLines())
    if (line.startsWith("sent ") || line.startsWith("posted ")) messages << line;
  return messages;
}

QString FakeRendererTest::Arguments() const {
  for (const QString& line : LogLines())
    if (line.startsWith("args ")) return line.mid(5);
  return {};
}

pid_t FakeRendererTest::FakePid() const {
  for (const QString& line : LogLines())
    if (line.startsWith("pid ")) return line.mid(4).toInt();
  return 0;
}

// Signal 0 only checks that the process exists. A zombie still exists, so ESRCH means it is
// reaped, and a pid of 0 counts as not reaped.
bool FakeRendererTest::Reaped(pid_t pid) { return pid > 0 && ::kill(pid, 0) == -1 && errno == ESRCH; }

void FakeRendererTest::AllowPostedPage() const {
  QFile gate(dir_->filePath("log.release"));
  // Opening for writing creates the empty gate file beside the log; nothing is written to it.
  gate.open(QIODevice::WriteOnly);
}

QStringList FakeRendererTest::PicturesWritten() const {
  return QDir(OutputFolder()).entryList(QDir::Files, QDir::Name);
}
