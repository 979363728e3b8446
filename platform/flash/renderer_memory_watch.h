#pragma once

#include "platform/unique_fd.h"

#include <QObject>
#include <QTimer>

#include <functional>

// Keeps a page's renderer process within a share of the machine's memory: whatever the
// page's script keeps (array buffers, WebAssembly memory, canvases, workers) lives there.
// The process's resident memory is looked at every 100 ms; once it passes the limit, the
// process is ended at once and LimitPassed tells it. The engine does not always tell when a
// page gets its process, so the watch asks for the process at each look.
class RendererMemoryWatch : public QObject {
  Q_OBJECT
 public:
  // Far more than a book of 1000 pages takes after 100 turns and jumps (some 300 MB).
  static constexpr qint64 kDefaultLimit = qint64{2048} << 20;

  explicit RendererMemoryWatch(QObject* parent = nullptr);

  void SetLimit(qint64 bytes) { FLimit = bytes; }
  qint64 Limit() const { return FLimit; }
  // Watches the process that `process` names at each look (0: none) from now on; an empty
  // function stops the watch.
  void Watch(std::function<qint64()> process);

 signals:
  void LimitPassed(qint64 residentBytes);

 private:
  void Look();

  qint64 FLimit = kDefaultLimit;
  std::function<qint64()> FSource;
  qint64 FPid = 0;
  platform::UniqueFd FProcess;  // a handle of the process, which never names another
  QTimer FTimer;
};

// The resident memory of process `pid` in bytes; -1 when it cannot be read.
qint64 ResidentBytes(qint64 pid);
