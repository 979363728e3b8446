/*
 * Starts a program showing a book and drives it through its web engine's remote debugging socket.
 * The program is either the player with an EXE book built from the folder, or Chromium opening
 * book.html. Start waits until the engine lists a page on its HTTP endpoint, and then DebugSocket
 * does the WebSocket handshake and carries JSON commands. Run evaluates script over that socket;
 * Settled asks for a garbage collection and then sums memory from /proc over ProcessTree's
 * processes. Each EngineRead owns a temporary home, the child process and the socket.
 */
#include "bench/engine_read.h"

#include "common/protocol/exe_config.h"
#include "editor/publish/exe_book.h"
#include "editor/publish/zip_archive.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <vector>

// The few WebSocket frames the engine's debugging socket needs: text out (masked, as a
// client must), text in.
class DebugSocket {
 public:
  // Upgrades the connection to a WebSocket on `path`, and only a 101 status counts as success.
  // Bytes that arrive after the blank line ending the headers already belong to frames, so they
  // are kept in buffer_ for Receive.
  bool Open(quint16 port, const QString& path, QString* error) {
    socket_.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!socket_.waitForConnected(5000)) return Fail(error, "cannot reach the debugging socket");
    const QByteArray key = QByteArray::number(QRandomGenerator::global()->generate64()).toBase64();
    socket_.write("GET " + path.toUtf8() +
                  " HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\n"
                  "Connection: Upgrade\r\nSec-WebSocket-Key: " +
                  key + "\r\nSec-WebSocket-Version: 13\r\n\r\n");
    QByteArray head;
    while (!head.contains("\r\n\r\n")) {
      if (!socket_.waitForReadyRead(5000)) return Fail(error, "the debugging socket did not answer");
      head += socket_.readAll();
    }
    buffer_ = head.mid(head.indexOf("\r\n\r\n") + 4);
    return head.startsWith("HTTP/1.1 101") || Fail(error, "the debugging socket refused: " + head.left(60));
  }

  // Sends a command and returns its answer (events in between are passed over).
  QJsonObject Call(const QString& method, const QJsonObject& params, int timeoutMs) {
    // Ids start at 1, and answers echo the id of their command. Pushed events have no id, read as
    // 0, so they never match and are skipped. Each wait gets only the time that is left, and an
    // empty object means no answer came in time.
    const int id = ++lastId_;
    Send(QJsonDocument(QJsonObject{{"id", id}, {"method", method}, {"params", params}}).toJson(QJsonDocument::Compact));
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
      const QByteArray text = Receive(timeoutMs - int(clock.elapsed()));
      if (text.isNull()) break;
      const QJsonObject answer = QJsonDocument::fromJson(text).object();
      if (answer["id"].toInt() == id) return answer;
    }
    return {};
  }

 private:
  static bool Fail(QString* error, const QString& why) {
    *error = why;
    return false;
  }
  // Sends one text frame with the final-fragment bit set. A payload under 126 bytes puts its
  // length in the low 7 bits; a longer one uses the 127 marker and an 8-byte big-endian length.
  // The 0x80 bit declares the payload masked, as a client must.
  void Send(const QByteArray& text) {
    QByteArray frame;
    frame.append(char(0x81));
    if (text.size() < 126) {
      frame.append(char(0x80 | text.size()));
    } else {
      frame.append(char(0x80 | 127));
      for (int shift = 56; shift >= 0; shift -= 8) frame.append(char((quint64(text.size()) >> shift) & 0xff));
    }
    const quint32 mask = QRandomGenerator::global()->generate();
    const char maskBytes[4] = {char(mask >> 24), char(mask >> 16), char(mask >> 8), char(mask)};
    frame.append(maskBytes, 4);
    for (int i = 0; i < text.size(); ++i) frame.append(char(text[i] ^ maskBytes[i % 4]));
    socket_.write(frame);
    socket_.flush();
  }
  // Blocks until buffer_ holds at least `bytes` bytes, waiting 100 ms at a time. A wait that ends
  // while still connected loops again. It fails once the connection drops or timeoutMs has passed.
  bool Need(qsizetype bytes, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (buffer_.size() < bytes) {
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
      const bool last = buffer_[0] & 0x80;
      // Server frames carry no mask, so the payload follows the length directly. A length of 126
      // means a 2-byte length follows and 127 means an 8-byte one: header bytes 81 7E 01 00 give
      // 256 payload bytes starting at offset 4.
      quint64 length = buffer_[1] & 0x7f;
      qsizetype at = 2;
      if (length >= 126) {
        const int bytes = length == 126 ? 2 : 8;
        if (!Need(2 + bytes, timeoutMs)) return {};
        length = 0;
        for (int i = 0; i < bytes; ++i) length = (length << 8) | quint8(buffer_[2 + i]);
        at += bytes;
      }
      if (!Need(at + qsizetype(length), timeoutMs)) return {};
      message += buffer_.mid(at, qsizetype(length));
      buffer_.remove(0, at + qsizetype(length));
      // An empty message comes back as a non-null empty array, so Call can tell it apart from the
      // null that signals a timeout.
      if (last) return message.isNull() ? QByteArray("") : message;
    }
  }

  QTcpSocket socket_;
  QByteArray buffer_;
  int lastId_ = 0;
};

namespace {

// Listening on port 0 makes the system pick an unused local port. The probe closes on return,
// which leaves the port for the engine.
quint16 FreePort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

// The page the program shows, as its debugging socket lists it.
QString PagePath(quint16 port) {
  QTcpSocket http;
  http.connectToHost(QStringLiteral("127.0.0.1"), port);
  if (!http.waitForConnected(1000)) return {};
  http.write("GET /json/list HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
  QByteArray reply;
  while (http.waitForReadyRead(3000)) reply += http.readAll();
  const QJsonArray pages = QJsonDocument::fromJson(reply.mid(reply.indexOf("\r\n\r\n") + 4)).array();
  for (const QJsonValue& page : pages) {
    const QString socket = page["webSocketDebuggerUrl"].toString();
    if (page["type"].toString() == "page" && !socket.isEmpty()) return socket.mid(socket.indexOf('/', 5));
  }
  return {};
}

// The command name in parentheses may contain spaces or ')', so parsing starts two characters past
// the last ')'. From there, field 0 is the state and field 1 the parent pid. Returns 0 when the
// process is gone.
int ParentOf(int pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return 0;
  const QByteArray text = stat.readAll();
  return text.mid(text.lastIndexOf(')') + 2).split(' ').value(1).toInt();
}

// The NUL separators are turned into spaces first, so "... --type=renderer --lang=en" gives
// "renderer". A command line without the switch is the engine's main process, and an unreadable
// one gives "?".
QString CommandType(int pid) {
  QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
  if (!cmdline.open(QIODevice::ReadOnly)) return QStringLiteral("?");
  const QByteArray args = cmdline.readAll().replace('\0', ' ');
  const int type = args.indexOf("--type=");
  if (type < 0) return QStringLiteral("browser");
  const int end = args.indexOf(' ', type);
  return QString::fromLatin1(args.mid(type + 7, end < 0 ? -1 : end - type - 7));
}

// What a process is to its engine: "browser", "renderer", "gpu-process", "zygote", ... (a
// renderer forked from the zygote may keep the zygote's command line).
QString ProcessKind(int pid) {
  const QString type = CommandType(pid);
  if (type == "zygote" && CommandType(ParentOf(pid)) == "zygote") return QStringLiteral("renderer");
  return type;
}

// A line such as "Pss:    1234 kB" gives 1234.
long KbField(const QByteArray& line) {
  return line.mid(line.indexOf(':') + 1).simplified().split(' ').value(0).toLong();
}

// A mapping's name without what differs from run to run.
QString MappingName(const QByteArray& header) {
  // An smaps header has five fields before the path, and the path is rejoined because it may
  // contain spaces; a header without a path is anonymous memory. Shared-memory files lose a
  // 6-character suffix, so "/dev/shm/x.Ab12Cd" and "/dev/shm/x.Zq98Xy" name the same mapping.
  const QList<QByteArray> fields = header.simplified().split(' ');
  QString name = fields.size() > 5 ? QString::fromUtf8(fields.mid(5).join(' ')) : QStringLiteral("[anon]");
  name.remove(QStringLiteral(" (deleted)"));
  if (name.startsWith(QStringLiteral("/dev/shm/")))
    name.remove(QRegularExpression(QStringLiteral("\\.[0-9A-Za-z]{6}$")));
  return name;
}

// Adds the process's totals from smaps_rollup and then its Pss per mapping from smaps, both keyed
// by process kind. A process that has exited before it is read adds nothing.
void AddProcessMemory(int pid, EngineMemory* memory) {
  QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
  if (!rollup.open(QIODevice::ReadOnly)) return;
  for (const QByteArray& line : rollup.readAll().split('\n')) {
    if (line.startsWith("Rss:")) memory->rssKb += KbField(line);
    if (line.startsWith("Pss:")) memory->pssKb += KbField(line);
    if (line.startsWith("Pss_File:")) memory->pssFileKb += KbField(line);
  }
  QFile smaps(QStringLiteral("/proc/%1/smaps").arg(pid));
  if (!smaps.open(QIODevice::ReadOnly)) return;
  const QString kind = ProcessKind(pid);
  QString mapping;
  for (const QByteArray& line : smaps.readAll().split('\n')) {
    if (line.isEmpty()) continue;
    const QByteArray first = line.left(line.indexOf(' '));
    // Headers begin with an address range such as "7f00-7f80", while field lines begin with a key
    // that ends in ':'. The last header seen therefore names each Pss line that follows it. Only
    // the exact "Pss:" key matches, so keys like Pss_Anon are not counted here.
    if (first.contains('-') && !first.endsWith(':')) {
      mapping = kind + " " + MappingName(line);
    } else if (line.startsWith("Pss:")) {
      memory->pssKbByMapping[mapping] += KbField(line);
      memory->pssKbByProcess[kind] += KbField(line);
    }
  }
}

}  // namespace

// Collects the parent of every numeric /proc entry and then walks the tree breadth first. pids
// grows while it is being scanned, so the loop uses an index rather than iterators, and each child
// is added when its parent's turn comes. The root is always first.
std::vector<int> ProcessTree(int root) {
  std::vector<int> pids{root};
  std::vector<std::pair<int, int>> parents;
  for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
    bool number = false;
    const int pid = entry.toInt(&number);
    if (!number) continue;
    QFile stat("/proc/" + entry + "/stat");
    if (!stat.open(QIODevice::ReadOnly)) continue;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() > 1) parents.push_back({pid, fields[1].toInt()});
  }
  for (size_t i = 0; i < pids.size(); ++i) {
    for (const auto& [pid, parent] : parents) {
      if (parent == pids[i]) pids.push_back(pid);
    }
  }
  return pids;
}

// Names found only in before count as falling by their whole size. With before {a: 1024} and after
// {a: 3072, b: 512}, the result is "a +2.0 MB; b +0.5 MB". A fall prints with the number's own
// minus sign.
QString MemoryGrowth(const std::map<QString, long>& before, const std::map<QString, long>& after, int lines) {
  std::vector<std::pair<long, QString>> grown;
  for (const auto& [name, kb] : after) {
    const auto was = before.find(name);
    grown.push_back({kb - (was == before.end() ? 0 : was->second), name});
  }
  for (const auto& [name, kb] : before) {
    if (!after.count(name)) grown.push_back({-kb, name});
  }
  std::sort(grown.begin(), grown.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  QStringList text;
  for (int i = 0; i < lines && i < int(grown.size()); ++i) {
    text << QStringLiteral("%1 %2%3 MB")
                .arg(grown[i].second, grown[i].first >= 0 ? "+" : "")
                .arg(grown[i].first / 1024.0, 0, 'f', 1);
  }
  return text.join(QStringLiteral("; "));
}

EngineRead::EngineRead() = default;

// The socket is released before the program is asked to end. A program still running 10 s after
// the terminate request is killed.
EngineRead::~EngineRead() {
  socket_.reset();
  if (process_.state() == QProcess::NotRunning) return;
  process_.terminate();
  if (!process_.waitForFinished(10000)) process_.kill();
  process_.waitForFinished(5000);
}

bool EngineRead::Start(const QString& program, const QStringList& arguments, const QProcessEnvironment& env,
                       quint16 port, QString* error) {
  process_.setProcessEnvironment(env);
  process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process_.setStandardOutputFile(QProcess::nullDevice());
  process_.start(program, arguments);
  if (!process_.waitForStarted(30000)) {
    *error = program + " did not start";
    return false;
  }
  QString path;
  // Polls every 250 ms for up to 60 s and stops early if the program exits. The socket is opened
  // only after a page has been listed.
  for (int waited = 0; path.isEmpty() && waited < 60000 && process_.state() == QProcess::Running; waited += 250) {
    QThread::msleep(250);
    path = PagePath(port);
  }
  if (path.isEmpty()) {
    *error = program + ": its page never showed on its debugging socket";
    return false;
  }
  socket_ = std::make_unique<DebugSocket>();
  return socket_->Open(port, path, error);
}

namespace {

// Zips the files tree, Presenter.js, book.html and a generated ExeConfig.xml into `home`. It then
// makes a plain 32 by 32 icon and passes the player, target, icon and zip to BuildExeBook. The
// result is whether `target` is executable.
bool MakeExeBook(const QString& playerExe, const QString& bookFolder, QSize window, const QString& home,
                 const QString& target) {
  const QDir folder(bookFolder);
  // The window's title and size lie at the archive's root, beside the book, only while it
  // is packed: the same folder is read from disk too.
  const QString config = folder.filePath("ExeConfig.xml");
  protocol::WriteExeConfig(
      config, {QStringLiteral("Turns"), 1, QString::number(window.width()), QString::number(window.height())});
  QStringList files;
  QDirIterator it(folder.filePath("files"), QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) files << it.next();
  files << folder.filePath("Presenter.js") << folder.filePath("book.html") << config;
  WriteZipArchive(folder.path(), files, home + "/files.zip", "");
  QFile::remove(config);
  QImage icon(32, 32, QImage::Format_ARGB32);
  icon.fill(Qt::darkCyan);
  if (!icon.save(home + "/book.ico", "ico")) return false;
  BuildExeBook(playerExe, target, home + "/book.ico", home + "/files.zip");
  QFile::remove(home + "/files.zip");
  QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::ExeOwner);
  return QFileInfo(target).isExecutable();
}

// A home of the program's own, so that no setting or cache of the user's counts.
QProcessEnvironment OwnHome(const QString& home) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  QDir().mkpath(home + "/runtime");
  QFile::setPermissions(home + "/runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  env.insert("HOME", home);
  env.insert("XDG_DATA_HOME", home + "/data");
  env.insert("XDG_CONFIG_HOME", home + "/config");
  env.insert("XDG_CACHE_HOME", home + "/cache");
  env.insert("XDG_RUNTIME_DIR", home + "/runtime");
  return env;
}

}  // namespace

std::unique_ptr<EngineRead> EngineRead::Player(const QString& playerExe, const QString& bookFolder, QSize window,
                                               QString* error) {
  std::unique_ptr<EngineRead> read(new EngineRead);
  const QString home = read->home_.path();
  const QString exe = home + "/Turns.exe";
  try {
    if (!MakeExeBook(playerExe, bookFolder, window, home, exe)) {
      *error = "the EXE book was not made";
      return nullptr;
    }
  } catch (const std::exception& e) {
    *error = QString("the EXE book was not made: ") + e.what();
    return nullptr;
  }
  const quint16 port = FreePort();
  QProcessEnvironment env = OwnHome(home);
  // When this variable is set, Qt WebEngine opens its remote debugging endpoint on that address
  // and port.
  env.insert("QTWEBENGINE_REMOTE_DEBUGGING", QString("127.0.0.1:%1").arg(port));
  if (!read->Start(exe, {}, env, port, error)) return nullptr;
  return read;
}

std::unique_ptr<EngineRead> EngineRead::Chromium(const QString& bookFolder, QSize window, QString* error) {
  std::unique_ptr<EngineRead> read(new EngineRead);
  const QString home = read->home_.path();
  const quint16 port = FreePort();
  // As a reader's browser on a machine without a graphics card draws (the programs too):
  // on the processor. The rest keeps the browser from reaching out to the network.
  const QStringList arguments = {"--no-sandbox",
                                 "--disable-gpu",
                                 "--no-first-run",
                                 "--no-default-browser-check",
                                 "--disable-background-networking",
                                 "--disable-component-update",
                                 "--disable-sync",
                                 "--disable-quic",
                                 "--password-store=basic",
                                 "--user-data-dir=" + home + "/profile",
                                 QStringLiteral("--remote-debugging-port=%1").arg(port),
                                 QStringLiteral("--window-size=%1,%2").arg(window.width()).arg(window.height()),
                                 "--window-position=0,0",
                                 "--app=" + QUrl::fromLocalFile(QDir(bookFolder).filePath("book.html")).toString()};
  if (!read->Start(QStringLiteral("chromium"), arguments, OwnHome(home), port, error)) return nullptr;
  return read;
}

// Runs Runtime.evaluate, which awaits a returned promise and returns the value by value. A timeout
// gives an empty answer, a thrown exception shows up as exceptionDetails, and a rejected command
// carries error. Each of these failures is reported with at most 300 characters of the answer.
QJsonValue EngineRead::Run(const QString& expression, int timeoutMs, QString* error) {
  const QJsonObject answer = socket_->Call(
      "Runtime.evaluate", QJsonObject{{"expression", expression}, {"awaitPromise", true}, {"returnByValue", true}},
      timeoutMs);
  const QJsonObject result = answer["result"].toObject();
  if (answer.isEmpty() || result.contains("exceptionDetails") || answer.contains("error")) {
    *error =
        "the page did not answer: " + QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact)).left(300);
    return QJsonValue(QJsonValue::Undefined);
  }
  return result["result"]["value"];
}

EngineMemory EngineRead::Settled() {
  // The collection is awaited for up to 10 s, and then a one-second pause passes before /proc is
  // read for every process under the program.
  socket_->Call("HeapProfiler.collectGarbage", {}, 10000);
  QThread::msleep(1000);
  EngineMemory memory;
  for (int pid : ProcessTree(int(process_.processId()))) AddProcessMemory(pid, &memory);
  return memory;
}
