// The web engine has to be shut down with its application object before the program
// ends, so these tests bring their own main() with the application on its stack.

#include <QApplication>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include <unistd.h>

int main(int argc, char **argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Listing the tests needs no display and no web engine.
  std::unique_ptr<QApplication> app;
  if (!::testing::GTEST_FLAG(list_tests)) {
    // The web engine's sandbox cannot start as root, which is how CI runs.
    if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    app = std::make_unique<QApplication>(argc, argv);
  }
  return RUN_ALL_TESTS();
}
