#include "platform/ui/guarded_application.h"

#include <gtest/gtest.h>

// The tests share one application object, of our own class, so that the error
// reporting of event handlers can be tested too.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  GuardedApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
