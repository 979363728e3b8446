#pragma once

#include <QApplication>

// The busy cursor for as long as a long job runs; it goes back however the job ends. A job
// that leaves the window usable shows the arrow with the small hourglass (Qt::BusyCursor).
class WaitCursor {
 public:
  explicit WaitCursor(Qt::CursorShape shape = Qt::WaitCursor) { QApplication::setOverrideCursor(shape); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};
