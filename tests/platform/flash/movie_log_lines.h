#pragma once

#include "tests/platform/flash/movie_folder.h"

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QtTest/QTest>

// The messages the movie's page logs, as long as it lives.
class MovieLog {
 public:
  MovieLog() {
    Current() = this;
    FPrevious = qInstallMessageHandler(&MovieLog::Handle);
  }
  ~MovieLog() {
    qInstallMessageHandler(FPrevious);
    Current() = nullptr;
  }
  bool WaitFor(const QString& text) {
    return QTest::qWaitFor([&] { return Contains(text); }, kWait);
  }
  bool Contains(const QString& text) {
    const QMutexLocker lock(&FLock);
    for (const QString& line : FLines)
      if (line.contains(text)) return true;
    return false;
  }

 private:
  static MovieLog*& Current() {
    static MovieLog* current = nullptr;
    return current;
  }
  static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    MovieLog* log = Current();
    if (log && context.category && QByteArray(context.category).startsWith("leafcast.movie")) {
      const QMutexLocker lock(&log->FLock);
      log->FLines << message;
    }
    if (log && log->FPrevious) log->FPrevious(type, context, message);
  }

  QtMessageHandler FPrevious = nullptr;
  QMutex FLock;
  QStringList FLines;
};
