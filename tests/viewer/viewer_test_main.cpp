// The web engine has to be shut down with its application object before the program
// ends, so these tests bring their own main() with the application on its stack.

#include "platform/flash/engine_drawing.h"
#include "platform/flash/web_engine_setup.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Listing the tests needs no display and no web engine.
  std::unique_ptr<QApplication> app;
  if (!::testing::GTEST_FLAG(list_tests)) {
    // The viewer is tested as browsers show it too, from a local web server.
    PrepareWebEngine(::geteuid(), EngineNetwork::Open);
    app = std::make_unique<QApplication>(argc, argv);
    ChooseWebEngineDrawing();
  }
  return RUN_ALL_TESTS();
}
