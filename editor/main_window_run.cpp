#include "editor/main_window_run.h"

#include "editor/mainwindow/frmleafcast.h"
#include "platform/ui/termination_signals.h"

#include <QApplication>

int RunMainWindow(Tfrmleafcast& window) {
  // Made after the window: the web engine resets the handling of these signals when the
  // window starts it.
  TerminationWatcher watcher([&window] { window.CloseWithoutQuestion(); });
  window.show();
  return QApplication::exec();
}
