#include "platform/flash/web_engine_setup.h"

#include <QCoreApplication>

void PrepareWebEngine(uid_t effectiveUser) {
  // Web views inside widget windows share their drawing context with the window.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  if (effectiveUser == 0)
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}
