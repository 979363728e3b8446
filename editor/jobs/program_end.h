#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <stdexcept>

class QWidget;

// The end of the program, asked for where nobody may be there to answer (an end signal
// from the session or a terminal). The running job stops at its next stop point, as on
// Cancel: its progress window is closed, and a job without a Cancel of its own asks
// `Requested()`. Every window that waits for an answer (a question, a dialog, the preview)
// is closed as the user would close it, also those that open while the job winds down.
// The main window is closed as soon as nothing holds it: no job's block, and no window's
// or job's own event loop still running below, so the code that opened them finishes
// first. The program then ends the way it ends when asked while idle.
class TProgramEnd : public QObject {
  Q_OBJECT

 public:
  explicit TProgramEnd(QWidget* MainWindow);

  // Starts the end; asking again changes nothing. While nothing holds the main window it
  // is closed before this returns.
  void Request();
  bool Requested() const { return FRequested; }

 private:
  void Step();

  QPointer<QWidget> FMainWindow;
  // Looks again while the job winds down: a job ends, or a question shows, at any time.
  QTimer FSteps;
  bool FRequested = false;
  bool FClosed = false;
};

// Thrown by a job that stopped because the program ends; nobody needs to be told.
class TJobStopped : public std::runtime_error {
 public:
  TJobStopped() : std::runtime_error("The work stopped because the program ends.") {}
};
