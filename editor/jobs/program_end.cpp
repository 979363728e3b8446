#include "editor/jobs/program_end.h"

#include <QApplication>
#include <QThread>
#include <QWidget>

namespace {

constexpr int kStepMs = 50;

// Questions, dialogs, the preview and the progress window: each waits for the user, or is
// the Cancel of the running job.
bool WaitsForTheUser(const QWidget& window) {
  return window.isModal() || window.windowType() == Qt::Dialog || window.windowType() == Qt::Sheet;
}

}  // namespace

TProgramEnd::TProgramEnd(QWidget* MainWindow) : QObject(MainWindow), FMainWindow(MainWindow) {
  FSteps.setInterval(kStepMs);
  connect(&FSteps, &QTimer::timeout, this, &TProgramEnd::Step);
}

void TProgramEnd::Request() {
  if (FRequested) return;
  FRequested = true;
  Step();
  if (!FClosed) FSteps.start();
}

void TProgramEnd::Step() {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window != FMainWindow && window->isVisible() && WaitsForTheUser(*window)) window->close();
  // A window's or a job's own loop below this one means that code waits to go on with the
  // book once it returns: the window goes only after it has. A job's block refuses the
  // close meanwhile anyway.
  if (!FMainWindow)
    FClosed = true;
  else if (QApplication::activeModalWidget() == nullptr && QThread::currentThread()->loopLevel() <= 1)
    FClosed = FMainWindow->close();
  if (FClosed) FSteps.stop();
}
