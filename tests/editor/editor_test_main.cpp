// The editor's tests run on the program's own application object, with the web engine
// prepared as the program prepares it.
#include "platform/flash/web_engine_setup.h"
#include "platform/ui/guarded_application.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef LEAFCAST_TEST_BROWSER_NETWORK
  // This program also shows published books as a browser would, from a local web server.
  PrepareWebEngine(::geteuid(), EngineNetwork::Open);
#else
  PrepareWebEngine();
#endif
  GuardedApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
