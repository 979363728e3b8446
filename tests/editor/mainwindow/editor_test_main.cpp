// The editor's tests run on the program's own application object, with the web engine
// prepared as the program prepares it.
#include "platform/flash/engine_drawing.h"
#include "platform/flash/web_engine_setup.h"
#include "platform/ui/guarded_application.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The screens the editor's windows meet: the desk's screen first, where the window has room,
// and beside it a small one, smaller than the window's least size.
constexpr char kScreens[] = R"({"screens": [
  {"name": "desk", "x": 0, "y": 0, "width": 1280, "height": 1024, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
  {"name": "small", "x": 1280, "y": 0, "width": 1024, "height": 600, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}
]})";

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir screens;
  if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && screens.isValid()) {
    QFile config(screens.filePath(QStringLiteral("screens.json")));
    if (config.open(QIODevice::WriteOnly) && config.write(kScreens) > 0) {
      config.close();
      qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config.fileName()));
    }
  }
#ifdef LEAFCAST_TEST_BROWSER_NETWORK
  // This program also shows published books as a browser would, from a local web server.
  PrepareWebEngine(::geteuid(), EngineNetwork::Open);
#else
  PrepareWebEngine();
#endif
  GuardedApplication app(argc, argv);
  ChooseWebEngineDrawing();
  return RUN_ALL_TESTS();
}
