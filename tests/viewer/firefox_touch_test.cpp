#include "book_fixture.h"

#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// A finger on the HTML book in a second browser engine: headless Firefox ESR flicks, drags
// and taps after a pinch (tests/viewer/firefox/touch_check.py); each gesture turns one leaf
// the way the finger went.
TEST(FirefoxTouch, AFingerTurnsTheWayItWentOneLeafAtATime) {
  if (QStandardPaths::findExecutable("firefox-esr").isEmpty() || QStandardPaths::findExecutable("python3").isEmpty()) {
    GTEST_SKIP() << "firefox-esr or python3 is not installed";
  }
  BookFixture book(NumberedBook(12, true));
  QProcess check;
  check.setProcessChannelMode(QProcess::MergedChannels);
  check.start("python3", {QStringLiteral(LEAFCAST_SOURCE_DIR "/tests/viewer/firefox/touch_check.py"), book.folder()});
  ASSERT_TRUE(check.waitForFinished(180000));
  const QString output = QString::fromUtf8(check.readAll());
  ASSERT_EQ(check.exitCode(), 0) << output.toStdString();
  std::printf("%s", qPrintable(output));
  for (const char* line : {"flick: pages 6,7 zoom 1", "flick back: pages 2,3 zoom 1", "0.75 s drag: pages 6,7 zoom 1",
                           "drag after a rest: pages 6,7 zoom 1", "tap after a pinch: pages 4,5 zoom 1"}) {
    EXPECT_TRUE(output.contains(QLatin1String("firefox touch: ") + QLatin1String(line))) << line << "\n"
                                                                                         << output.toStdString();
  }
}

}  // namespace
