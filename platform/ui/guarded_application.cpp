#include "platform/ui/guarded_application.h"

#include <cstdio>
#include <exception>

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

void GuardedApplication::SetErrorReporter(ErrorReporter reporter) { FReporter = std::move(reporter); }

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    Report(QString::fromUtf8(error.what()));
  }
  return false;
}

void GuardedApplication::Report(const QString& message) {
  // A failing reporter, or an error raised while its box is open, must not recurse
  // into another box.
  if (FReporting || !FReporter) {
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    return;
  }
  FReporting = true;
  try {
    FReporter(message);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
  }
  FReporting = false;
}
