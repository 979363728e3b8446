#pragma once

#include "platform/flash/movie_view.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <optional>

// How long a test waits for the web engine at most: long, for a busy machine.
inline constexpr int kWait = 30000;

// A movie folder as the programs lay it out: the script beside files/userconfig.
class MovieViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FTemp.isValid());
    Write("files/userconfig/UserConfig.xml", "<Properties><Pics/></Properties>");
  }

  void Write(const QString& relative, const QByteArray& content) {
    const QString path = FTemp.filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
  }

  QString Path(const QString& relative) const { return FTemp.filePath(relative); }

  // Waits for the first FSCommand with the given command and returns its argument.
  static std::optional<QString> WaitForCommand(QSignalSpy& spy, const QString& command) {
    std::optional<QString> args;
    (void)QTest::qWaitFor(
        [&] {
          for (const QList<QVariant>& call : spy)
            if (call.at(0).toString() == command) {
              args = call.at(1).toString();
              return true;
            }
          return false;
        },
        kWait);
    return args;
  }

  static QString Call(MovieView& view, const QString& request) {
    std::optional<QString> answer;
    view.CallFunction(request, [&](const QString& result) { answer = result; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, kWait)) << request.toStdString();
    return answer.value_or("<no answer>");
  }

  QTemporaryDir FTemp;
};
