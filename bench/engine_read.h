#pragma once

#include <QJsonValue>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <vector>

class DebugSocket;

// A process and all its descendants (a program and its web engine's processes).
std::vector<int> ProcessTree(int root);

// The memory a program's processes hold: the sum of their resident sizes (which counts a
// page shared by several processes once in each) and of their proportional set sizes (each
// shared page divided among those sharing it), from /proc/PID/smaps_rollup; the latter also
// without the pages of files (the engine's code, shared with every program of the same
// engine running on the machine, so that its share moves with them); and the proportional
// sizes by process ("renderer", ...) and by mapping ("renderer [anon]", ...).
struct EngineMemory {
  long rssKb = 0;
  long pssKb = 0;
  long pssFileKb = 0;
  long ownPssKb() const { return pssKb - pssFileKb; }
  std::map<QString, long> pssKbByProcess;
  std::map<QString, long> pssKbByMapping;
};

// Where `after` holds more than `before`: the parts (of pssKbByProcess or pssKbByMapping)
// that grew most, largest first, as "name +N MB".
QString MemoryGrowth(const std::map<QString, long>& before, const std::map<QString, long>& after, int lines);

// A book read in a program of its own, driven over its web engine's debugging socket: the
// player running an EXE book made from the book folder, or Chromium showing the folder's
// book.html from disk in an application window. Both draw on the processor, in a window
// of the given size on the display of the caller. The program ends with this object.
class EngineRead {
 public:
  static std::unique_ptr<EngineRead> Player(const QString& playerExe, const QString& bookFolder, QSize window,
                                            QString* error);
  // Debian's chromium (`chromium` on the path).
  static std::unique_ptr<EngineRead> Chromium(const QString& bookFolder, QSize window, QString* error);
  ~EngineRead();

  // Evaluates `expression` in the book's page, awaiting a promise it returns; an invalid
  // value and `error` set when it fails.
  QJsonValue Run(const QString& expression, int timeoutMs, QString* error);
  // The program's memory at rest: the page's collector has run and a second has passed.
  EngineMemory Settled();

 private:
  EngineRead();
  bool Start(const QString& program, const QStringList& arguments, const QProcessEnvironment& env, quint16 port,
             QString* error);

  QTemporaryDir home_;
  QProcess process_;
  std::unique_ptr<DebugSocket> socket_;
};
