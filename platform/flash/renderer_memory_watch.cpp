/*
 * Samples one renderer's resident memory on a timer. Watch installs the function naming the
 * process and starts or stops the timer. Each Look opens a pidfd when the number changes, reads
 * /proc statm, confirms through the pidfd that the process still runs, and kills it past the
 * limit.
 */
#include "platform/flash/renderer_memory_watch.h"

#include <QFile>
#include <QList>

#include <sys/syscall.h>
#include <unistd.h>
#include <csignal>

namespace {

constexpr int kLookMilliseconds = 100;

}  // namespace

qint64 ResidentBytes(qint64 pid) {
  QFile statm(QStringLiteral("/proc/%1/statm").arg(pid));
  if (!statm.open(QIODevice::ReadOnly)) return -1;
  const QList<QByteArray> fields = statm.readLine().split(' ');
  bool ok = false;
  // The second statm field counts resident pages: 1000 pages at 4096 bytes give 4,096,000.
  const qint64 pages = fields.value(1).toLongLong(&ok);
  return ok ? pages * ::sysconf(_SC_PAGESIZE) : -1;
}

RendererMemoryWatch::RendererMemoryWatch(QObject* parent) : QObject(parent) {
  FTimer.setInterval(kLookMilliseconds);
  connect(&FTimer, &QTimer::timeout, this, &RendererMemoryWatch::Look);
}

void RendererMemoryWatch::Watch(std::function<qint64()> process) {
  FSource = std::move(process);
  // Clearing FPid makes the next Look open a fresh handle even if the same number returns.
  FPid = 0;
  FProcess.Reset();
  if (FSource)
    FTimer.start();
  else
    FTimer.stop();
}

void RendererMemoryWatch::Look() {
  const qint64 pid = FSource ? FSource() : 0;
  if (pid != FPid) {
    FPid = pid;
    // Pid 0 or a process already gone leaves the handle invalid, and Look returns below.
    FProcess.Reset(pid > 0 ? static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0)) : -1);
  }
  if (!FProcess.Valid()) return;
  const qint64 resident = ResidentBytes(FPid);
  // Read by the process's number, which may be another's once the process has ended: the
  // handle tells whether it still runs, and so whose memory was read.
  if (::syscall(SYS_pidfd_send_signal, FProcess.Get(), 0, nullptr, 0) != 0) {
    FProcess.Reset();
    return;
  }
  // Equal to the limit still passes; only strictly more is killed.
  if (resident < 0 || resident <= FLimit) return;
  ::syscall(SYS_pidfd_send_signal, FProcess.Get(), SIGKILL, nullptr, 0);
  // FPid is kept, so this number is not reopened until the source names another.
  FProcess.Reset();
  emit LimitPassed(resident);
}
