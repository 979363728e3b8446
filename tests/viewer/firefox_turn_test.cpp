#include "book_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The HTML book opened from disk in a second browser engine: headless Firefox ESR turns a
// page by key (tests/viewer/firefox/turn_check.py), with screenshots before, during and after.
TEST(FirefoxTurn, ABookFromDiskTurnsItsPageInFirefox) {
  if (QStandardPaths::findExecutable("firefox-esr").isEmpty() || QStandardPaths::findExecutable("python3").isEmpty()) {
    GTEST_SKIP() << "firefox-esr or python3 is not installed";
  }
  BookFixture book(NumberedBook(6, false));
  QTemporaryDir shots;
  const QString dir = qEnvironmentVariable("LEAFCAST_SCREENSHOT_DIR", shots.path());
  QProcess check;
  check.setProcessChannelMode(QProcess::MergedChannels);
  check.start("python3",
              {QStringLiteral(LEAFCAST_SOURCE_DIR "/tests/viewer/firefox/turn_check.py"), book.folder(), dir});
  ASSERT_TRUE(check.waitForFinished(120000));
  const QString output = QString::fromUtf8(check.readAll());
  EXPECT_EQ(check.exitCode(), 0) << output.toStdString();
  EXPECT_TRUE(output.contains("page after the turn 3, address #page=3")) << output.toStdString();
  for (const char* shot : {"firefox_turn_before.png", "firefox_turn_during.png", "firefox_turn_after.png"}) {
    EXPECT_TRUE(QFileInfo(QDir(dir).filePath(QLatin1String(shot))).size() > 0) << shot;
  }
}

}  // namespace
