/*
 * Serves the files of one folder to tests over loopback HTTP. Each accepted socket runs Serve
 * whenever data arrives; Serve reads the request line, answers once with a whole file or a 404,
 * and then closes the connection. A path passed to Hold gets no reply, so its socket stays open.
 */
#include "local_http_server.h"

#include <QFile>
#include <QTcpSocket>

namespace {

// Only the text after the last dot counts, lowercased, so "Photo.JPG" gives image/jpeg and any
// unlisted extension goes out as application/octet-stream.
QByteArray ContentType(const QString& path) {
  const QString ext = path.section('.', -1).toLower();
  if (ext == "html") return "text/html; charset=utf-8";
  if (ext == "js") return "text/javascript; charset=utf-8";
  if (ext == "xml") return "application/xml";
  if (ext == "jpg") return "image/jpeg";
  if (ext == "svg") return "image/svg+xml";
  return "application/octet-stream";
}

}  // namespace

LocalHttpServer::LocalHttpServer(const QString& folder) : root_(folder) {
  connect(&server_, &QTcpServer::newConnection, this, [this] {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
      connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Serve(socket); });
      connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
  });
  // Port 0 lets the system pick a free port; url() reads that port back, and listening() tells
  // whether the bind worked.
  server_.listen(QHostAddress::LocalHost, 0);
}

QUrl LocalHttpServer::url(const QString& path) const {
  return QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(server_.serverPort()).arg(path));
}

void LocalHttpServer::Serve(QTcpSocket* socket) {
  // An incomplete request line waits for the next readyRead instead of being answered.
  if (!socket->canReadLine()) return;
  const QList<QByteArray> request = socket->readLine().trimmed().split(' ');
  QByteArray status = "404 Not Found";
  QByteArray body;
  QByteArray type = "text/plain";
  if (request.size() >= 2 && request[0] == "GET") {
    const QString path = QUrl(QString::fromUtf8(request[1])).path();
    // Held paths are stored without the leading slash, so the request path is compared from its
    // second character on.
    if (held_.contains(path.mid(1))) return;
    const QString file = QDir::cleanPath(root_.absolutePath() + "/" + path);
    QFile source(file);
    // cleanPath folds ".." before the prefix check, so "/../x.jpg" resolves above root_, fails the
    // check and gets a 404.
    if (file.startsWith(root_.absolutePath() + "/") && source.open(QIODevice::ReadOnly)) {
      status = "200 OK";
      body = source.readAll();
      type = ContentType(file);
    }
  }
  socket->write("HTTP/1.1 " + status + "\r\nContent-Type: " + type +
                "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
  socket->disconnectFromHost();
}
