#pragma once

#include <QDir>
#include <QTcpServer>
#include <QUrl>

// Serves the files of one folder over HTTP on the loopback interface, as a web server
// would serve a published book. GET only; one request per connection.
class LocalHttpServer : public QObject {
 public:
  explicit LocalHttpServer(const QString &folder);
  bool listening() const { return server_.isListening(); }
  QUrl url(const QString &path) const;

 private:
  void Serve(QTcpSocket *socket);

  QDir root_;
  QTcpServer server_;
};
