#include "platform/flash/web_engine_setup.h"

#include <QByteArray>
#include <QCoreApplication>

namespace {

// Switches of the web engine that no page setting reaches. Peer connections (WebRTC) send
// UDP past every request filter: without a proxy they may send none at all. Their TCP,
// and any other connection the network stack would open, goes to a proxy that does not
// exist. Movies only ever read local files; links the user follows open outside.
constexpr const char* kEngineSwitches[] = {
    "--force-webrtc-ip-handling-policy=disable_non_proxied_udp",
    "--proxy-server=socks5://127.0.0.1:0",
    // Connections to this machine itself would otherwise pass the proxy by.
    "--proxy-bypass-list=<-loopback>",
};

} // namespace

void PrepareWebEngine(uid_t effectiveUser, EngineNetwork network) {
  // Web views inside widget windows share their drawing context with the window.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  if (effectiveUser == 0)
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  if (network == EngineNetwork::Open)
    return;
  QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
  for (const char* engineSwitch : kEngineSwitches) {
    if (flags.contains(engineSwitch))
      continue;
    if (!flags.isEmpty())
      flags += ' ';
    flags += engineSwitch;
  }
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}
