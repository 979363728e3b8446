/*
 * Times page turns in the built player's own window. MakeExeBook builds an EXE book of upright
 * pages from a test fixture, and TimePlayerTurns runs it as a separate process with a private home
 * and the web engine's debugging endpoint on a free local port. TimePlayerTurns then polls the
 * endpoint's page list for the page's socket path and opens a WebSocket there with DebugSocket.
 * Through that socket it evaluates a script that turns pages and returns the gaps between frames.
 * DebugSocket keeps the bytes it has read but not yet used in one buffer, and Call skips any
 * message until the one whose id it sent. Once the player has started, it is terminated on every
 * path.
 */
#include "bench/player_turns.h"

#include "editor/publish/exe_book.h"
#include "common/protocol/exe_config.h"
#include "editor/publish/zip_archive.h"
#include "tests/viewer/book_fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

namespace {

// The few WebSocket frames the engine's debugging socket needs: text out (masked, as a
// client must), text in.
class DebugSocket {
 public:
  bool Open(quint16 port, const QString &path, QString *error) {
    socket_.connectToHost(QStringLiteral("127.0.0.1"), port);
    // Each wait here is bounded at 5 s, so a player that never answers makes Open fail instead of
    // hanging.
    if (!socket_.waitForConnected(5000)) return Fail(error, "cannot reach the debugging socket");
    const QByteArray key = QByteArray::number(QRandomGenerator::global()->generate64()).toBase64();
    socket_.write("GET " + path.toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\n"
                  "Connection: Upgrade\r\nSec-WebSocket-Key: " + key + "\r\nSec-WebSocket-Version: 13\r\n\r\n");
    QByteArray head;
    while (!head.contains("\r\n\r\n")) {
      if (!socket_.waitForReadyRead(5000)) return Fail(error, "the debugging socket did not answer");
      head += socket_.readAll();
    }
    // The server may send its first frames in the same read as the reply header, so the bytes
    // after the blank line are kept for Receive.
    buffer_ = head.mid(head.indexOf("\r\n\r\n") + 4);
    // Fail returns false, so a refusal both sets the error and makes Open return false; only a 101
    // status counts as success.
    return head.startsWith("HTTP/1.1 101") || Fail(error, "the debugging socket refused: " + head.left(60));
  }

  // Sends a command and returns its answer (events in between are passed over).
  QJsonObject Call(const QString &method, const QJsonObject &params, int timeoutMs) {
    // Ids start at 1 and rise with each call, so the answer is recognised by its id. Events have
    // no id, read as 0, and are skipped.
    const int id = ++lastId_;
    Send(QJsonDocument(QJsonObject{{"id", id}, {"method", method}, {"params", params}}).toJson(QJsonDocument::Compact));
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
      // The timeout is shared by the whole call: each Receive gets only the time that is left.
      const QByteArray text = Receive(timeoutMs - int(clock.elapsed()));
      if (text.isNull()) break;
      const QJsonObject answer = QJsonDocument::fromJson(text).object();
      if (answer["id"].toInt() == id) return answer;
    }
    return {};
  }

 private:
  static bool Fail(QString *error, const QString &why) {
    *error = why;
    return false;
  }
  void Send(const QByteArray &text) {
    QByteArray frame;
    // 0x81 marks a final text frame; 0x80 in the next byte is the mask bit that client frames must
    // carry.
    frame.append(char(0x81));
    if (text.size() < 126) {
      frame.append(char(0x80 | text.size()));
    } else {
      // Lengths of 126 and above always use the 8-byte big-endian form. For example, 300 bytes
      // gives 0xFF, then 00 00 00 00 00 00 01 2C.
      frame.append(char(0x80 | 127));
      for (int shift = 56; shift >= 0; shift -= 8) frame.append(char((quint64(text.size()) >> shift) & 0xff));
    }
    const quint32 mask = QRandomGenerator::global()->generate();
    const char maskBytes[4] = {char(mask >> 24), char(mask >> 16), char(mask >> 8), char(mask)};
    frame.append(maskBytes, 4);
    // Each payload byte is XORed with mask byte i mod 4.
    for (int i = 0; i < text.size(); ++i) frame.append(char(text[i] ^ maskBytes[i % 4]));
    socket_.write(frame);
    socket_.flush();
  }
  bool Need(qsizetype bytes, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (buffer_.size() < bytes) {
      // The wait is done in 100 ms slices so that the deadline is checked between them. Need fails
      // only when the deadline has passed or the socket is no longer connected.
      if (clock.elapsed() > timeoutMs || !socket_.waitForReadyRead(100)) {
        if (socket_.state() != QAbstractSocket::ConnectedState || clock.elapsed() > timeoutMs) return false;
        continue;
      }
      buffer_ += socket_.readAll();
    }
    return true;
  }
  // One whole text message (fragments joined); null when none came in time.
  QByteArray Receive(int timeoutMs) {
    QByteArray message;
    for (;;) {
      if (!Need(2, timeoutMs)) return {};
      // Server frames are unmasked, so the payload follows the length directly. For example, 81 7E
      // 01 2C means a final frame of 300 bytes, starting at offset 4.
      const bool last = buffer_[0] & 0x80;
      quint64 length = buffer_[1] & 0x7f;
      qsizetype at = 2;
      if (length >= 126) {
        const int bytes = length == 126 ? 2 : 8;
        if (!Need(2 + bytes, timeoutMs)) return {};
        length = 0;
        for (int i = 0; i < bytes; ++i) length = (length << 8) | quint8(buffer_[2 + i]);
        at += bytes;
      }
      // The frame header stays in the buffer until the whole payload is in, so a short read leaves
      // nothing half consumed.
      if (!Need(at + qsizetype(length), timeoutMs)) return {};
      message += buffer_.mid(at, qsizetype(length));
      buffer_.remove(0, at + qsizetype(length));
      // An empty message is returned as "" rather than null, so Call does not mistake it for a
      // timeout.
      if (last) return message.isNull() ? QByteArray("") : message;
    }
  }

  QTcpSocket socket_;
  QByteArray buffer_;
  int lastId_ = 0;
};

quint16 FreePort() {
  QTcpServer probe;
  // Port 0 lets the system choose a free port. The probe closes when it goes out of scope, which
  // frees the number for the player to bind.
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

// The page the player shows, as its debugging socket lists it.
QString PagePath(quint16 port) {
  QTcpSocket http;
  http.connectToHost(QStringLiteral("127.0.0.1"), port);
  if (!http.waitForConnected(1000)) return {};
  http.write("GET /json/list HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
  QByteArray reply;
  while (http.waitForReadyRead(3000)) reply += http.readAll();
  // The JSON body follows the HTTP header. Only the first entry of type page that has a debugger
  // URL is used.
  const QJsonArray pages = QJsonDocument::fromJson(reply.mid(reply.indexOf("\r\n\r\n") + 4)).array();
  for (const QJsonValue &page : pages) {
    const QString socket = page["webSocketDebuggerUrl"].toString();
    if (page["type"].toString() == "page" && !socket.isEmpty()) return socket.mid(socket.indexOf('/', 5));
  }
  return {};
}

// Runs in the player's page: waits for the book, measures the idle frame rhythm, then
// turns by key and notes the longest gap between frames of each turn.
const char kTimeTurns[] = R"((async function (turns) {
  function until(test) {
    return new Promise(function (done) {
      (function poll() { try { if (test()) return done(); } catch (e) {} setTimeout(poll, 50); })();
    });
  }
  function frames(test) {
    return new Promise(function (done) {
      var times = [];
      (function frame(now) {
        times.push(now);
        if (test(now, times)) {
          var gaps = times.slice(1).map(function (t, i) { return t - times[i]; });
          done({ longest: Math.max.apply(null, gaps.concat([0])), gaps: gaps });
        } else requestAnimationFrame(frame);
      })(performance.now());
    });
  }
  await until(function () { return window.LeafcastViewer && LeafcastViewer.state().ready; });
  LeafcastViewer.pause();
  await until(function () { return !LeafcastViewer.state().transitioning; });
  await new Promise(function (done) { setTimeout(done, 500); });
  var idle = (await frames(function (now, times) { return now - times[0] > 700; })).longest;
  var longest = 0, all = [];
  for (var i = 0; i < turns; i++) {
    var from = LeafcastViewer.state().page;
    var turn = frames(function () { var s = LeafcastViewer.state(); return s.page !== from && !s.transitioning; });
    document.body.dispatchEvent(new KeyboardEvent('keydown', {key: 'ArrowRight', bubbles: true}));
    turn = await turn;
    if (i > 0) {
      longest = Math.max(longest, turn.longest);
      all = all.concat(turn.gaps);
    }
    await new Promise(function (done) { setTimeout(done, 100); });
  }
  all.sort(function (a, b) { return a - b; });
  return JSON.stringify({ idle: idle, longest: longest, median: all[all.length >> 1] || 0,
                          spread: LeafcastViewer.state().spread });
}))";

// With LEAFCAST_SCREENSHOT_DIR set, a picture of the player's page half way through a turn.
void SaveTurnPicture(DebugSocket &socket) {
  const QString dir = qEnvironmentVariable("LEAFCAST_SCREENSHOT_DIR");
  if (dir.isEmpty()) return;
  socket.Call("Runtime.evaluate",
              QJsonObject{{"expression", "document.body.dispatchEvent(new KeyboardEvent('keydown', "
                                         "{key: 'ArrowRight', bubbles: true}))"}},
              5000);
  // Without this wait the screenshot would show the page before the turn began; 300 ms after the
  // key, the turn is still under way.
  QThread::msleep(300);
  const QJsonObject shot = socket.Call("Page.captureScreenshot", QJsonObject{{"format", "png"}}, 10000);
  QDir().mkpath(dir);
  QFile file(QDir(dir).filePath("player_turn_midway.png"));
  // The screenshot arrives as base64 in result.data. A failed call leaves that field empty, which
  // writes an empty file.
  if (file.open(QIODevice::WriteOnly)) file.write(QByteArray::fromBase64(shot["result"]["data"].toString().toLatin1()));
}

bool MakeExeBook(const QString &playerExe, const QString &home, const QString &target) {
  BookOptions upright = NumberedBook(40, true);
  // Pages of 768×1024 are taller than wide, which the config below relies on to lay them out as a
  // spread.
  upright.pageSize = QSize(768, 1024);
  const BookFixture book(upright);
  const QDir folder(book.folder());
  // The window of the harness's spread book, where upright pages lie as a spread.
  protocol::WriteExeConfig(folder.filePath("ExeConfig.xml"), {QStringLiteral("Turns"), 1, "1280", "900"});
  QStringList files;
  QDirIterator it(folder.filePath("files"), QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) files << it.next();
  // The archive holds everything under files plus Presenter.js, the book's HTML page and
  // ExeConfig.xml.
  files << folder.filePath("Presenter.js") << book.htmlPath() << folder.filePath("ExeConfig.xml");
  WriteZipArchive(folder.path(), files, home + "/files.zip", "");
  QImage icon(32, 32, QImage::Format_ARGB32);
  icon.fill(Qt::darkCyan);
  if (!icon.save(home + "/book.ico", "ico")) return false;
  BuildExeBook(playerExe, target, home + "/book.ico", home + "/files.zip");
  // BuildExeBook's output is marked executable by its owner here. Whether that worked is the
  // function's result.
  QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::ExeOwner);
  return QFileInfo(target).isExecutable();
}

}  // namespace

PlayerTurns TimePlayerTurns(const QString &playerExe, int turns) {
  PlayerTurns result;
  QTemporaryDir home;
  const QString exe = home.filePath("Turns.exe");
  // An exception thrown while the book is built becomes a result with an error rather than leaving
  // this function.
  try {
    if (!MakeExeBook(playerExe, home.path(), exe)) {
      result.error = "the EXE book was not made";
      return result;
    }
  } catch (const std::exception &e) {
    result.error = QString("the EXE book was not made: ") + e.what();
    return result;
  }
  const quint16 port = FreePort();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  QDir().mkpath(home.filePath("runtime"));
  // A runtime folder that only its owner may use, as the XDG runtime directory is expected to be.
  QFile::setPermissions(home.filePath("runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  env.insert("HOME", home.path());
  env.insert("XDG_DATA_HOME", home.filePath("data"));
  env.insert("XDG_CONFIG_HOME", home.filePath("config"));
  env.insert("XDG_RUNTIME_DIR", home.filePath("runtime"));
  // Qt WebEngine reads this variable and serves its debugging endpoint on that address, which
  // PagePath and DebugSocket then use.
  env.insert("QTWEBENGINE_REMOTE_DEBUGGING", QString("127.0.0.1:%1").arg(port));
  QProcess player;
  player.setProcessEnvironment(env);
  player.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  player.start(exe, {});
  if (!player.waitForStarted(30000)) {
    result.error = "the player did not start";
    return result;
  }
  QString path;
  // The page list is polled every 250 ms, for up to 60 s in all.
  for (int waited = 0; path.isEmpty() && waited < 60000; waited += 250) {
    QThread::msleep(250);
    path = PagePath(port);
  }
  DebugSocket socket;
  if (path.isEmpty()) {
    result.error = "the player's page never showed on its debugging socket";
  } else if (socket.Open(port, path, &result.error)) {
    // The script text is a function expression; appending "(turns)" calls it. It waits for the
    // viewer to be ready, pauses it, and measures the idle frame gaps over 700 ms. It then times
    // each key turn until the page has changed and the transition has ended. The first turn is
    // left out of the longest and median figures. awaitPromise and returnByValue make the answer
    // carry the script's final JSON string.
    const QJsonObject answer = socket.Call(
        "Runtime.evaluate",
        QJsonObject{{"expression", QString(kTimeTurns) + QString("(%1)").arg(turns)},
                    {"awaitPromise", true}, {"returnByValue", true}},
        120000);
    // The value is that string, so it is parsed a second time. An error, a timeout or a thrown
    // script all leave it empty.
    const QJsonObject value = QJsonDocument::fromJson(answer["result"]["result"]["value"].toString().toUtf8()).object();
    if (value.isEmpty()) {
      result.error = "no timing came back: " + QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact)).left(300);
    } else {
      result.ok = true;
      result.idleFrame = value["idle"].toDouble();
      result.longestFrame = value["longest"].toDouble();
      result.medianFrame = value["median"].toDouble();
      // A book not shown as a spread only draws a warning; the result stays ok.
      if (!value["spread"].toBool()) fprintf(stderr, "player: the pages did not lie as a spread\n");
      SaveTurnPicture(socket);
    }
  }
  player.terminate();
  // If terminate does not end the player within 10 s it is killed. The last wait lets the process
  // be reaped before the temporary home is removed on return.
  if (!player.waitForFinished(10000)) player.kill();
  player.waitForFinished(5000);
  return result;
}
