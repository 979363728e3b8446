#include "platform/flash/web_engine_setup.h"

#include <QByteArray>

#include <gtest/gtest.h>

TEST(PrepareWebEngineTest, SandboxIsOffForRootOnly) {
  qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
  PrepareWebEngine(1000);
  EXPECT_TRUE(qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"));
  PrepareWebEngine(0);
  EXPECT_EQ(qgetenv("QTWEBENGINE_DISABLE_SANDBOX"), QByteArray("1"));
}

// Switches the engine reads once, at its start: set for our programs, left alone where a
// test stands in for a browser, and never given twice.
TEST(PrepareWebEngineTest, OnlyOurProgramsCloseTheNetwork) {
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--user-switch");
  PrepareWebEngine(1000, EngineNetwork::Open);
  EXPECT_EQ(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), QByteArray("--user-switch"));
  PrepareWebEngine(1000);
  PrepareWebEngine(1000);
  const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
  EXPECT_TRUE(flags.startsWith("--user-switch ")) << flags.toStdString();
  EXPECT_EQ(flags.count("--force-webrtc-ip-handling-policy=disable_non_proxied_udp"), 1) << flags.toStdString();
  EXPECT_EQ(flags.count("--proxy-server="), 1) << flags.toStdString();
  EXPECT_EQ(flags.count("--proxy-bypass-list=<-loopback>"), 1) << flags.toStdString();
  // A long book read page by page would otherwise fill the engine's picture store.
  EXPECT_EQ(flags.count("--enable-low-end-device-mode"), 1) << flags.toStdString();
  // A book's script cannot take the machine's memory.
  EXPECT_EQ(flags.count("--js-flags=--max-old-space-size=256"), 1) << flags.toStdString();
}
