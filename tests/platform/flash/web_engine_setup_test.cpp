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
