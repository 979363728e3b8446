#pragma once

#include "platform/unique_fd.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>

class QProcess;

namespace platform {

// A program started with the child end of a channel. The program is run from its path with an
// argument vector: no shell, no search path. Whatever happens, it is reaped in the end.
class ChannelChild {
 public:
  ChannelChild();
  ~ChannelChild();
  ChannelChild(const ChannelChild&) = delete;
  ChannelChild& operator=(const ChannelChild&) = delete;

  // Starts `program` with `arguments`, handing it `childEnd` (and no other descriptor of
  // ours). Returns false with the reason when it cannot be started.
  bool Start(const QString& program, const QStringList& arguments, const UniqueFd& childEnd, QString& error);

  bool IsRunning() const;
  // Waits up to `grace` for the program to end by itself, then kills it and reaps it.
  void Finish(std::chrono::milliseconds grace);

 private:
  std::unique_ptr<QProcess> process_;
};

}  // namespace platform
