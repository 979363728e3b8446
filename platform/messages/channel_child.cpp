#include "platform/messages/channel_child.h"

#include <QFileInfo>
#include <QProcess>

#include <fcntl.h>

namespace platform {

namespace {

// Time for the kernel to deliver a kill and for us to reap; a process never outlives this.
constexpr int kReapMs = 5000;

}  // namespace

ChannelChild::ChannelChild() = default;

ChannelChild::~ChannelChild() { Finish(std::chrono::milliseconds(0)); }

bool ChannelChild::Start(const QString& program, const QStringList& arguments, const UniqueFd& childEnd,
                         QString& error) {
  Finish(std::chrono::milliseconds(0));
  auto process = std::make_unique<QProcess>();
  // An absolute path keeps the program from being looked up on the search path.
  process->setProgram(QFileInfo(program).absoluteFilePath());
  process->setArguments(arguments);
  process->setStandardInputFile(QProcess::nullDevice());
  process->setStandardOutputFile(QProcess::nullDevice());
  // Its complaints still reach whoever reads ours.
  process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  const int fd = childEnd.Get();
  // Runs in the child between fork and exec: only this one end survives the exec.
  process->setChildProcessModifier([fd] { ::fcntl(fd, F_SETFD, 0); });
  process->start(QIODevice::ReadOnly);
  if (!process->waitForStarted(kReapMs)) {
    error = process->errorString();
    process->kill();
    process->waitForFinished(kReapMs);
    return false;
  }
  process_ = std::move(process);
  return true;
}

bool ChannelChild::IsRunning() const { return process_ && process_->state() != QProcess::NotRunning; }

void ChannelChild::Finish(std::chrono::milliseconds grace) {
  if (!process_) return;
  if (process_->state() != QProcess::NotRunning && !process_->waitForFinished(static_cast<int>(grace.count()))) {
    process_->kill();
    process_->waitForFinished(kReapMs);
  }
  process_.reset();
}

}  // namespace platform
