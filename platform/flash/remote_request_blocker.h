#pragma once

#include <QWebEngineUrlRequestInterceptor>

// A movie shows local content only: every request that would leave the machine is
// stopped before it is sent.
class RemoteRequestBlocker : public QWebEngineUrlRequestInterceptor {
  Q_OBJECT
public:
  using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

  void interceptRequest(QWebEngineUrlRequestInfo& info) override;

  static bool IsLocalScheme(const QString& scheme);
};
