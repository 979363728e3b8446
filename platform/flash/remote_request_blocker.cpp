#include "platform/flash/remote_request_blocker.h"

bool RemoteRequestBlocker::IsLocalScheme(const QString& scheme) {
  static const char* const kLocal[] = {"file", "qrc", "data", "blob", "about"};
  for (const char* local : kLocal)
    if (scheme.compare(QLatin1String(local), Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

void RemoteRequestBlocker::interceptRequest(QWebEngineUrlRequestInfo& info) {
  if (!IsLocalScheme(info.requestUrl().scheme()))
    info.block(true);
}
