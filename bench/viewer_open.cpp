// Opens a generated book from disk in the programs' web engine and measures what a reader
// feels: how long until page one shows, how long a turn by key takes and its longest frame
// (one page at a time, then facing pages of a second, upright book) with the processor
// time a single-page turn costs the engine, the most memory the engine's processes held
// while the long book was open and what they hold after the first turn and after 100
// turns and jumps; then the facing-page turns once more in the player's own window.
//   viewer_open [PAGES] [KEEP_FOLDER]   (LEAFCAST_SCREENSHOT_DIR: where the player's turn is pictured)
// Last line: pages <n> first-page <ms>ms turn-median <ms>ms peak-MB <MB>

#include "bench/player_turns.h"
#include "tests/viewer/book_fixture.h"
#include "tests/viewer/viewer_harness.h"

#include "platform/flash/engine_drawing.h"
#include "platform/flash/renderer_memory_watch.h"
#include "platform/flash/web_engine_setup.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <unistd.h>

#include <algorithm>
#include <functional>
#include <cstdio>
#include <vector>

namespace {

// This process and all its descendants (the web engine's processes).
std::vector<int> ProcessTree(int root) {
  std::vector<int> pids{root};
  QDir proc("/proc");
  std::vector<std::pair<int, int>> parents;
  for (const QString &entry : proc.entryList(QDir::Dirs)) {
    bool number = false;
    const int pid = entry.toInt(&number);
    if (!number) continue;
    QFile stat("/proc/" + entry + "/stat");
    if (!stat.open(QIODevice::ReadOnly)) continue;
    const QByteArray text = stat.readAll();
    const int close = text.lastIndexOf(')');
    const QList<QByteArray> fields = text.mid(close + 2).split(' ');
    if (fields.size() > 1) parents.push_back({pid, fields[1].toInt()});
  }
  for (size_t i = 0; i < pids.size(); ++i) {
    for (const auto &[pid, parent] : parents) {
      if (parent == pids[i]) pids.push_back(pid);
    }
  }
  return pids;
}

long TreeRssKb(int root) {
  long total = 0;
  for (int pid : ProcessTree(root)) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) continue;
    for (const QByteArray &line : status.readAll().split('\n')) {
      if (line.startsWith("VmRSS:")) total += line.mid(6).trimmed().split(' ').value(0).toLong();
    }
  }
  return total;
}

// Processor time the tree has used, all threads (drawing runs on the engine's workers):
// it tells the work a turn costs apart from how busy the machine is meanwhile.
double TreeCpuMs(int root) {
  double ticks = 0;
  for (int pid : ProcessTree(root)) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) continue;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    ticks += fields.value(11).toDouble() + fields.value(12).toDouble();  // utime, stime
  }
  return ticks * 1000.0 / sysconf(_SC_CLK_TCK);
}

bool CopyTree(const QString &from, const QString &to) {
  QDir().mkpath(to);
  const QString command = QStringLiteral("cp");
  return QProcess::execute(command, {"-r", from + "/.", to}) == 0;
}

// Each page change is timed inside the page, from its start to the book at rest on the
// next page, with the gaps between the frames drawn meanwhile: window.benchTurn() turns
// by key, window.benchFade() lets the book play on to its next page.
void InstallTurnTimer(ViewerHarness &viewer) {
  viewer.Eval(R"(
    window.benchTimed = function (start) {
      var frames = [], begin = performance.now(), from = LeafcastViewer.state().page;
      window.benchResult = null;
      (function frame(now) {
        frames.push(now);
        var s = LeafcastViewer.state();
        if (s.page !== from && !s.transitioning) {
          var gaps = frames.slice(1).map(function (t, i) { return t - frames[i]; });
          window.benchResult = [now - begin, Math.max.apply(null, gaps.concat([0])), gaps.map(Math.round).join(' ')];
        } else {
          requestAnimationFrame(frame);
        }
      })(begin);
      start();
    };
    window.benchTurn = function () {
      benchTimed(function () {
        document.body.dispatchEvent(new KeyboardEvent('keydown', {key: 'ArrowRight', bubbles: true}));
      });
    };
    window.benchFade = function () {
      benchTimed(function () {
        LeafcastViewer.setTimeScale(0.7);
        LeafcastViewer.advance();
      });
    };)");
}

// Turns `count` pages by key; returns the longest frame of all but the first turn (it
// warms up), adds each turn's time to `durations` and sets `cpuPerTurn` (ms, all but the
// first turn).
double TurnPages(ViewerHarness &viewer, int count, const char *name, std::vector<double> *durations,
                 double *cpuPerTurn, const std::function<void()> &afterFirst = {}) {
  double longest = 0;
  double cpuStart = 0;
  for (int i = 0; i < count; ++i) {
    if (i == 1) {
      if (afterFirst) afterFirst();
      cpuStart = TreeCpuMs(getpid());
    }
    viewer.Eval("benchTurn()");
    if (!viewer.WaitFor("window.benchResult", 10000)) {
      fprintf(stderr, "%s turn %d did not end\n", name, i + 1);
      return -1;
    }
    const QVariantList result = viewer.Eval("window.benchResult").toList();
    if (durations) durations->push_back(result.value(0).toDouble());
    fprintf(stderr, "%s turn %d: %.0f ms, longest frame %.0f ms, frames %s\n", name, i + 1,
            result.value(0).toDouble(), result.value(1).toDouble(), qPrintable(result.value(2).toString()));
    if (i > 0) longest = std::max(longest, result.value(1).toDouble());
    viewer.Wait(100);
  }
  if (count > 1) *cpuPerTurn = (TreeCpuMs(getpid()) - cpuStart) / (count - 1);
  fprintf(stderr, "%s turns: %.0f ms of processor time each\n", name, *cpuPerTurn);
  return longest;
}

// The engine's processes at rest: the page's collector has run and the drawing is done.
// Each process's share goes to the log, with its shared memory apart (where the engine
// keeps decoded pictures).
long SettledRssKb(ViewerHarness &viewer) {
  viewer.Wait(1000);
  for (int pid : ProcessTree(getpid())) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!status.open(QIODevice::ReadOnly) || !cmdline.open(QIODevice::ReadOnly)) continue;
    const QByteArray args = cmdline.readAll().replace('\0', ' ');
    const int type = args.indexOf("--type=");
    const QByteArray kind = type < 0 ? QByteArray("browser") : args.mid(type + 7, args.indexOf(' ', type) - type - 7);
    QByteArray rss, shared;
    for (const QByteArray &line : status.readAll().split('\n')) {
      if (line.startsWith("VmRSS:")) rss = line.mid(6).simplified();
      if (line.startsWith("RssShmem:")) shared = line.mid(9).simplified();
    }
    fprintf(stderr, "  process %d (%s): %s, shared %s\n", pid, kind.constData(), rss.constData(), shared.constData());
  }
  return TreeRssKb(getpid());
}

// Reads on: turns by key, and every tenth step a jump to a far page, as a reader looking
// something up; returns the memory afterwards.
long ReadOn(ViewerHarness &viewer, int steps, int pages) {
  for (int i = 0; i < steps; ++i) {
    if (i % 10 == 9) {
      viewer.Eval(QString("LeafcastViewer.goTo(%1)").arg(1 + (i * 397) % (pages - 1)));
      viewer.Wait(100);
      viewer.WaitFor("!LeafcastViewer.state().transitioning", 10000);
    } else {
      viewer.Eval("benchTurn()");
      if (!viewer.WaitFor("window.benchResult", 10000)) fprintf(stderr, "read-on step %d did not end\n", i + 1);
    }
    viewer.Wait(50);
  }
  return SettledRssKb(viewer);
}

bool OpenBook(ViewerHarness &viewer, const BookFixture &book) {
  if (!viewer.LoadUrl(QUrl::fromLocalFile(book.htmlPath())) ||
      !viewer.WaitFor("window.LeafcastViewer && LeafcastViewer.state && LeafcastViewer.state().ready && "
                      "document.querySelector('.lcv-leaf[data-page=\"1\"] img').naturalWidth > 0 && "
                      "document.querySelector('.lcv-leaf[data-page=\"1\"]').getClientRects().length > 0 && "
                      "(function (canvas) { return !canvas || canvas.width > 0; })"
                      "(document.querySelector('.lcv-leaf[data-page=\"1\"] canvas'))",
                      30000)) {
    fprintf(stderr, "the book did not open: %s\n", qPrintable(viewer.Errors().join("\n")));
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char **argv) {
  PrepareWebEngine();
  QApplication app(argc, argv);
  ChooseWebEngineDrawing();
  const int pages = argc > 1 ? std::max(2, atoi(argv[1])) : 1000;
  BookOptions options = NumberedBook(pages, false);
  options.pageSize = QSize(1024, 768);
  BookFixture book(options);
  if (argc > 2 && !CopyTree(book.folder(), QString::fromLocal8Bit(argv[2]))) {
    fprintf(stderr, "cannot copy the book to %s\n", argv[2]);
    return 1;
  }

  // The engine's processes together, and the page's own process, which the programs bound
  // (RendererMemoryWatch).
  long peakKb = 0;
  qint64 rendererPeak = 0;
  ViewerHarness viewer(QSize(1280, 900));
  QTimer sampler;
  QObject::connect(&sampler, &QTimer::timeout, [&] {
    peakKb = std::max(peakKb, TreeRssKb(getpid()));
    rendererPeak = std::max(rendererPeak, ResidentBytes(viewer.view().page()->renderProcessPid()));
  });
  sampler.start(50);

  QElapsedTimer clock;
  clock.start();
  if (!OpenBook(viewer, book)) return 1;
  const qint64 firstPage = clock.elapsed();
  viewer.Eval("LeafcastViewer.pause()");
  viewer.WaitFor("!LeafcastViewer.state().transitioning");

  InstallTurnTimer(viewer);
  // The engine's own frame rhythm with nothing moving, to tell the viewer's frames from
  // the machine's.
  viewer.Eval(R"(
    (function () {
      var frames = [], start = performance.now();
      window.benchIdle = null;
      (function frame(now) {
        frames.push(now);
        if (now - start < 700) { requestAnimationFrame(frame); return; }
        var gaps = frames.slice(1).map(function (t, i) { return t - frames[i]; });
        window.benchIdle = Math.max.apply(null, gaps.concat([0]));
      })(start);
    })())");
  viewer.WaitFor("window.benchIdle !== null", 5000);
  const double idleFrame = viewer.Eval("window.benchIdle").toDouble();
  // The same for a page arriving with a fade as the book plays by itself: a full-page
  // change drawn by the engine alone, the floor for any turn on this machine.
  std::vector<double> fadeFrames;
  for (int i = 0; i < 5 && i < pages - 2; ++i) {
    viewer.Eval("benchFade()");
    if (!viewer.WaitFor("window.benchResult", 10000)) break;
    fadeFrames.push_back(viewer.Eval("window.benchResult").toList().value(1).toDouble());
    viewer.Wait(100);
  }
  std::sort(fadeFrames.begin(), fadeFrames.end());
  const double fadeFrame = fadeFrames.empty() ? 0 : fadeFrames[fadeFrames.size() / 2];
  std::vector<double> turns;
  double cpuPerTurn = 0;
  // The engine's memory once the reader has turned a page, and after a long read.
  long afterFirstTurnKb = 0;
  const int firstTurns = std::min(12, pages - 1);
  const double longestFrame = TurnPages(viewer, firstTurns, "single", &turns, &cpuPerTurn, [&] {
    afterFirstTurnKb = SettledRssKb(viewer);
  });
  if (longestFrame < 0) return 1;
  viewer.Wait(300);
  peakKb = std::max(peakKb, TreeRssKb(getpid()));
  sampler.stop();
  sampler.start(50);
  const long after100TurnsKb = pages > 200 ? ReadOn(viewer, 100 - firstTurns, pages) : 0;
  sampler.stop();
  const double jsHeapMb = viewer.Eval("performance.memory.usedJSHeapSize").toDouble() / (1 << 20);
  std::sort(turns.begin(), turns.end());
  const int loaded = viewer.Eval("LeafcastViewer.state().picturesLoaded").toInt();
  // Facing pages turn a leaf of their own instead of a copy of the page: upright pages.
  double spreadFrame = 0;
  {
    BookOptions upright = NumberedBook(40, true);
    upright.pageSize = QSize(768, 1024);
    BookFixture spreadBook(upright);
    ViewerHarness spreadViewer(QSize(1280, 900));
    if (!OpenBook(spreadViewer, spreadBook)) return 1;
    spreadViewer.Eval("LeafcastViewer.pause()");
    spreadViewer.WaitFor("!LeafcastViewer.state().transitioning");
    InstallTurnTimer(spreadViewer);
    double spreadCpu = 0;
    spreadFrame = TurnPages(spreadViewer, 12, "spread", nullptr, &spreadCpu);
    if (spreadFrame < 0) return 1;
  }
  printf("turn-animation %dms longest-frame %.0fms spread-longest-frame %.0fms idle-frame %.0fms "
         "fade-longest-frame %.0fms turn-cpu %.0fms pictures-held %d\n",
         700, longestFrame, spreadFrame, idleFrame, fadeFrame, cpuPerTurn, loaded);
  // The same facing-page turns in the player's own window.
  const PlayerTurns player = TimePlayerTurns(QStringLiteral(LEAFCAST_PLAYER_EXE), 12);
  if (!player.ok) fprintf(stderr, "player: %s\n", qPrintable(player.error));
  else fprintf(stderr, "player spread turns: median frame %.0f ms\n", player.medianFrame);
  printf("player-spread-longest-frame %.0fms player-idle-frame %.0fms MB-after-first-turn %ld MB-after-100-turns %ld\n",
         player.longestFrame, player.idleFrame, afterFirstTurnKb / 1024, after100TurnsKb / 1024);
  printf("pages %d first-page %lldms turn-median %.0fms peak-MB %ld page-process-peak-MB %lld js-heap-MB %.0f\n", pages,
         static_cast<long long>(firstPage), turns.empty() ? 0.0 : turns[turns.size() / 2], peakKb / 1024,
         static_cast<long long>(rendererPeak >> 20), jsHeapMb);
  return 0;
}
