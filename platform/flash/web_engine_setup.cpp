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
    // The engine keeps every picture it ever decoded until its store of decoded pictures
    // reaches its cap: by default 512 MB, so a long book grew by some 3 MB for each page
    // read (540 MB after the first turn, 870 MB after 100 turns and jumps). The engine's
    // setting for machines short of memory lowers that cap to 64 MB and bounds the count
    // of pictures kept; only the pages near the one read are shown anyway.
    "--enable-low-end-device-mode",
    // A book's script may keep no more than this in its heap (the viewer of a book of 1000
    // pages keeps some 10 MB); past it the engine ends the page. The low-end mode above sets
    // a bound of its own that is a little higher; this one does not depend on it. What a
    // script keeps outside its heap is bounded by RendererMemoryWatch.
    "--js-flags=--max-old-space-size=256",
};

}  // namespace

void PrepareWebEngine(uid_t effectiveUser, EngineNetwork network) {
  // Web views inside widget windows share their drawing context with the window.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  if (effectiveUser == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  if (network == EngineNetwork::Open) return;
  QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
  for (const char* engineSwitch : kEngineSwitches) {
    if (flags.contains(engineSwitch)) continue;
    if (!flags.isEmpty()) flags += ' ';
    flags += engineSwitch;
  }
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}
