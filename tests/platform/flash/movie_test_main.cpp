/*
 * Runs the Google Test suite under Qt, setting the offscreen platform unless one is already
 * chosen, then preparing the web engine before the QApplication exists and choosing its drawing
 * after.
 */
#include "platform/flash/engine_drawing.h"
#include "platform/flash/web_engine_setup.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // An existing QT_QPA_PLATFORM value is kept, so tests can still be watched on a real display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  PrepareWebEngine();
  QApplication app(argc, argv);
  ChooseWebEngineDrawing();
  return RUN_ALL_TESTS();
}
