#pragma once

#include <QApplication>

#include <functional>

// The application object of our programs. An error thrown by an event handler ends
// that handler only: it is reported to the user and the program goes on, instead of
// unwinding through the toolkit's event loop.
class GuardedApplication : public QApplication {
  Q_OBJECT
 public:
  using ErrorReporter = std::function<void(const QString& message)>;

  GuardedApplication(int& argc, char** argv);

  // Without a reporter the message goes to the error output.
  void SetErrorReporter(ErrorReporter reporter);

  bool notify(QObject* receiver, QEvent* event) override;

 private:
  void Report(const QString& message);

  ErrorReporter FReporter;
  bool FReporting = false;
};
