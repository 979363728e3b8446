#pragma once

#include <QDir>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

// Serves the files of one folder over HTTP on the loopback interface, as a web server
// would serve a published book. GET only; one request per connection.
class LocalHttpServer : public QObject {
 public:
  explicit LocalHttpServer(const QString& folder);
  bool listening() const { return server_.isListening(); }
  QUrl url(const QString& path) const;
  // Requests for `path` (from the folder, e.g. "files/normalpic/2.jpg") get no answer, as
  // from a server too slow to send that file.
  void Hold(const QString& path) { held_ << path; }

 private:
  void Serve(QTcpSocket* socket);

  QDir root_;
  QTcpServer server_;
  QStringList held_;
};
