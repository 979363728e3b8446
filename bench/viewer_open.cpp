// Opens a generated book from disk in the programs' web engine and measures what a reader
// feels: how long until page one shows, how long a turn by key takes and its longest frame
// (one page at a time, then facing pages of a second, upright book) with the processor
// time a single-page turn costs the engine, and the most memory the engine's processes held
// while the long book was open. Then the same reads in the player (an EXE book made from the
// built player) and in Chromium, one after the other on the same books: the longest frame of
// warm facing-page turns beside the idle frame, and the memory (resident and proportional)
// of each program's processes after the first turn of the long book and after 100 turns and
// jumps.
//   viewer_open [PAGES] [KEEP_FOLDER]
// Last line: pages <n> first-page <ms>ms turn-median <ms>ms peak-MB <MB> frame-ratio <player/chromium>
//            player-pss-growth <x> chromium-pss-growth <x>

#include "bench/engine_read.h"
#include "tests/viewer/book_fixture.h"
#include "tests/viewer/viewer_harness.h"

#include "platform/flash/engine_drawing.h"
#include "platform/flash/renderer_memory_watch.h"
#include "platform/flash/web_engine_setup.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

long TreeRssKb(int root) {
  long total = 0;
  for (int pid : ProcessTree(root)) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) continue;
    for (const QByteArray& line : status.readAll().split('\n')) {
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

bool CopyTree(const QString& from, const QString& to) {
  QDir().mkpath(to);
  const QString command = QStringLiteral("cp");
  return QProcess::execute(command, {"-r", from + "/.", to}) == 0;
}

// Each page change is timed inside the page, from its start to the book at rest on the
// next page, with the gaps between the frames drawn meanwhile: window.benchTurn() turns
// by key, window.benchFade() lets the book play on to its next page.
void InstallTurnTimer(ViewerHarness& viewer) {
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
double TurnPages(ViewerHarness& viewer, int count, const char* name, std::vector<double>* durations,
                 double* cpuPerTurn) {
  double longest = 0;
  double cpuStart = 0;
  for (int i = 0; i < count; ++i) {
    if (i == 1) cpuStart = TreeCpuMs(getpid());
    viewer.Eval("benchTurn()");
    if (!viewer.WaitFor("window.benchResult", 10000)) {
      fprintf(stderr, "%s turn %d did not end: %s\n", name, i + 1,
              qPrintable(viewer.Eval("JSON.stringify(LeafcastViewer.state())").toString()));
      return -1;
    }
    const QVariantList result = viewer.Eval("window.benchResult").toList();
    if (durations) durations->push_back(result.value(0).toDouble());
    fprintf(stderr, "%s turn %d: %.0f ms, longest frame %.0f ms, frames %s\n", name, i + 1, result.value(0).toDouble(),
            result.value(1).toDouble(), qPrintable(result.value(2).toString()));
    if (i > 0) longest = std::max(longest, result.value(1).toDouble());
    viewer.Wait(100);
  }
  if (count > 1) *cpuPerTurn = (TreeCpuMs(getpid()) - cpuStart) / (count - 1);
  fprintf(stderr, "%s turns: %.0f ms of processor time each\n", name, *cpuPerTurn);
  return longest;
}

// Run in a program's page over its debugging socket (the player's or Chromium's). The first
// waits for the book at rest and measures the idle frame rhythm; the second turns a page by
// key and reports the gaps between the frames drawn until the book is at rest again.
const char kIdleFrame[] = R"((async function () {
  function until(test) {
    return new Promise(function (done) {
      (function poll() { try { if (test()) return done(); } catch (e) {} setTimeout(poll, 50); })();
    });
  }
  await until(function () { return window.LeafcastViewer && LeafcastViewer.state && LeafcastViewer.state().ready; });
  LeafcastViewer.pause();
  await until(function () { return !LeafcastViewer.state().transitioning; });
  await new Promise(function (done) { setTimeout(done, 500); });
  return await new Promise(function (done) {
    var times = [];
    (function frame(now) {
      times.push(now);
      if (now - times[0] < 700) return requestAnimationFrame(frame);
      done(Math.max.apply(null, times.slice(1).map(function (t, i) { return t - times[i]; })));
    })(performance.now());
  });
})())";

const char kTurnFrames[] = R"((async function () {
  await new Promise(function (done) { setTimeout(done, 100); });
  var from = LeafcastViewer.state().page;
  var times = [];
  var turned = new Promise(function (done) {
    (function frame(now) {
      times.push(now);
      var s = LeafcastViewer.state();
      if (s.page !== from && !s.transitioning) done();
      else requestAnimationFrame(frame);
    })(performance.now());
  });
  document.body.dispatchEvent(new KeyboardEvent('keydown', {key: 'ArrowRight', bubbles: true}));
  await turned;
  var gaps = times.slice(1).map(function (t, i) { return t - times[i]; });
  return JSON.stringify({ longest: Math.max.apply(null, gaps.concat([0])), gaps: gaps, spread: LeafcastViewer.state().spread });
})())";

// Reads on in a program's page: `steps` turns by key, every tenth step a jump to a far
// page instead, as a reader looking something up; each waits for the book at rest.
const char kReadOn[] = R"((async function (steps, pages) {
  function until(test) {
    return new Promise(function (done) {
      (function poll() { try { if (test()) return done(); } catch (e) {} setTimeout(poll, 20); })();
    });
  }
  await until(function () { return window.LeafcastViewer && LeafcastViewer.state && LeafcastViewer.state().ready; });
  LeafcastViewer.pause();
  await until(function () { return !LeafcastViewer.state().transitioning; });
  for (var i = 0; i < steps; i++) {
    var from = LeafcastViewer.state().page;
    if (i % 10 === 9) LeafcastViewer.goTo(1 + (i * 397) % (pages - 1));
    else document.body.dispatchEvent(new KeyboardEvent('keydown', {key: 'ArrowRight', bubbles: true}));
    await until(function () { var s = LeafcastViewer.state(); return s.page !== from && !s.transitioning; });
    await new Promise(function (done) { setTimeout(done, 50); });
  }
  var heap = performance.memory ? performance.memory.usedJSHeapSize : 0;
  return JSON.stringify({ page: LeafcastViewer.state().page, scriptHeapMB: Math.round(heap / 1048576 * 10) / 10,
                          elements: document.getElementsByTagName('*').length });
}))";

struct EngineFrames {
  explicit EngineFrames(const char* engine) : name(engine) {}
  const char* name;
  std::unique_ptr<EngineRead> read;
  QString error;
  double idle = 0;
  double longest = 0;  // of all turns but the first
  QStringList each;    // each turn's longest gap
  std::vector<double> gaps;
  bool running() const { return read && error.isEmpty(); }
  bool ok() const { return error.isEmpty() && !each.isEmpty(); }
};

// Facing-page turns in the player and in Chromium, turn by turn in one and then in the
// other, so that what else the machine does meanwhile falls on both alike.
void TimeFacingTurns(std::vector<EngineFrames*> engines, int turns) {
  for (EngineFrames* engine : engines) {
    if (engine->running()) engine->idle = engine->read->Run(kIdleFrame, 60000, &engine->error).toDouble();
  }
  for (int i = 0; i < turns; ++i) {
    for (EngineFrames* engine : engines) {
      if (!engine->running()) continue;
      const QJsonObject turn =
          QJsonDocument::fromJson(engine->read->Run(kTurnFrames, 30000, &engine->error).toString().toUtf8()).object();
      if (turn.isEmpty()) continue;
      if (!turn["spread"].toBool()) engine->error = "the pages did not lie as a spread";
      engine->each << QString::number(turn["longest"].toDouble(), 'f', 0);
      if (i == 0) continue;  // it warms up
      engine->longest = std::max(engine->longest, turn["longest"].toDouble());
      for (const QJsonValue& gap : turn["gaps"].toArray()) engine->gaps.push_back(gap.toDouble());
    }
  }
  for (EngineFrames* engine : engines) {
    if (!engine->ok()) {
      fprintf(stderr, "%s: %s\n", engine->name, qPrintable(engine->error));
      engine->longest = engine->idle = 0;
      continue;
    }
    std::sort(engine->gaps.begin(), engine->gaps.end());
    fprintf(
        stderr,
        "%s spread turns: longest frame %.0f ms, median frame %.0f ms, idle frame %.0f ms; each turn's longest %s\n",
        engine->name, engine->longest, engine->gaps.empty() ? 0.0 : engine->gaps[engine->gaps.size() / 2], engine->idle,
        qPrintable(engine->each.join(' ')));
  }
}

struct EngineMemories {
  bool ok = false;
  EngineMemory afterFirstTurn;
  EngineMemory after100Steps;
  double pssGrowth() const { return afterFirstTurn.pssKb > 0 ? double(after100Steps.pssKb) / afterFirstTurn.pssKb : 0; }
  double ownPssGrowth() const {
    return afterFirstTurn.ownPssKb() > 0 ? double(after100Steps.ownPssKb()) / afterFirstTurn.ownPssKb() : 0;
  }
};

// The long book read in a program of its own: its memory after the first turn and after
// 100 turns and jumps, with where it grew.
EngineMemories ReadLongBook(const char* name, std::unique_ptr<EngineRead> read, const QString& startError, int pages) {
  EngineMemories memories;
  QString error = startError;
  QString page1, page100;
  if (read &&
      !(page1 = read->Run(QString(kReadOn) + QString("(1, %1)").arg(pages), 120000, &error).toString()).isEmpty()) {
    memories.afterFirstTurn = read->Settled();
    if (!(page100 = read->Run(QString(kReadOn) + QString("(99, %1)").arg(pages), 600000, &error).toString())
             .isEmpty()) {
      memories.after100Steps = read->Settled();
      memories.ok = true;
      fprintf(stderr, "%s page after the first turn %s, after 100 turns and jumps %s\n", name, qPrintable(page1),
              qPrintable(page100));
    }
  }
  if (!memories.ok) {
    fprintf(stderr, "%s: %s\n", name, qPrintable(error));
    return memories;
  }
  const EngineMemory &first = memories.afterFirstTurn, &last = memories.after100Steps;
  const auto mb = [](long kb) { return kb / 1024.0; };
  fprintf(stderr,
          "%s memory: after the first turn RSS %.0f MB PSS %.0f MB (without files' pages %.0f MB); "
          "after 100 turns and jumps RSS %.0f MB PSS %.0f MB (without files' pages %.0f MB): PSS x%.2f, without files' "
          "pages x%.2f\n",
          name, mb(first.rssKb), mb(first.pssKb), mb(first.ownPssKb()), mb(last.rssKb), mb(last.pssKb),
          mb(last.ownPssKb()), memories.pssGrowth(), memories.ownPssGrowth());
  fprintf(stderr, "%s PSS by process, after the first turn -> after 100: ", name);
  for (const auto& [kind, kb] : last.pssKbByProcess) {
    const auto was = first.pssKbByProcess.find(kind);
    fprintf(stderr, "%s %.0f -> %.0f MB; ", qPrintable(kind), mb(was == first.pssKbByProcess.end() ? 0 : was->second),
            mb(kb));
  }
  fprintf(stderr, "\n%s PSS grew most in: %s\n", name,
          qPrintable(MemoryGrowth(first.pssKbByMapping, last.pssKbByMapping, 8)));
  return memories;
}

bool OpenBook(ViewerHarness& viewer, const BookFixture& book) {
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

int main(int argc, char** argv) {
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
  auto harness = std::make_unique<ViewerHarness>(QSize(1280, 900));
  ViewerHarness& viewer = *harness;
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
  const double longestFrame = TurnPages(viewer, std::min(12, pages - 1), "single", &turns, &cpuPerTurn);
  if (longestFrame < 0) return 1;
  viewer.Wait(300);
  peakKb = std::max(peakKb, TreeRssKb(getpid()));
  sampler.stop();
  const double jsHeapMb = viewer.Eval("performance.memory.usedJSHeapSize").toDouble() / (1 << 20);
  std::sort(turns.begin(), turns.end());
  const int loaded = viewer.Eval("LeafcastViewer.state().picturesLoaded").toInt();
  harness.reset();
  // Facing pages turn a leaf of their own instead of a copy of the page: upright pages.
  BookOptions upright = NumberedBook(40, true);
  upright.pageSize = QSize(768, 1024);
  BookFixture spreadBook(upright);
  double spreadFrame = 0;
  {
    ViewerHarness spreadViewer(QSize(1280, 900));
    if (!OpenBook(spreadViewer, spreadBook)) return 1;
    spreadViewer.Eval("LeafcastViewer.pause()");
    spreadViewer.WaitFor("!LeafcastViewer.state().transitioning");
    InstallTurnTimer(spreadViewer);
    double spreadCpu = 0;
    spreadFrame = TurnPages(spreadViewer, 12, "spread", nullptr, &spreadCpu);
    if (spreadFrame < 0) return 1;
  }
  printf(
      "turn-animation %dms longest-frame %.0fms spread-longest-frame %.0fms idle-frame %.0fms "
      "fade-longest-frame %.0fms turn-cpu %.0fms pictures-held %d\n",
      700, longestFrame, spreadFrame, idleFrame, fadeFrame, cpuPerTurn, loaded);
  fflush(stdout);

  // The player and Chromium on the same books in windows of the same size, side by side
  // (the player's is centred on the screen, Chromium's at its left): facing-page turns (11
  // warm ones) taken in turn, then the long book's memory, one program after the other.
  const QString playerExe = QStringLiteral(LEAFCAST_PLAYER_EXE);
  const QSize window(1280, 900);
  QString error;
  EngineFrames playerFrames("player"), chromiumFrames("chromium");
  playerFrames.read = EngineRead::Player(playerExe, spreadBook.folder(), window, &playerFrames.error);
  chromiumFrames.read = EngineRead::Chromium(spreadBook.folder(), window, &chromiumFrames.error);
  TimeFacingTurns({&playerFrames, &chromiumFrames}, 12);
  playerFrames.read.reset();
  chromiumFrames.read.reset();
  printf(
      "player-spread-longest-frame %.0fms player-idle-frame %.0fms chromium-spread-longest-frame %.0fms "
      "chromium-idle-frame %.0fms\n",
      playerFrames.longest, playerFrames.idle, chromiumFrames.longest, chromiumFrames.idle);
  fflush(stdout);
  EngineMemories playerMemory, chromiumMemory;
  if (pages > 200) {
    error.clear();
    playerMemory = ReadLongBook("player", EngineRead::Player(playerExe, book.folder(), window, &error), error, pages);
    error.clear();
    chromiumMemory = ReadLongBook("chromium", EngineRead::Chromium(book.folder(), window, &error), error, pages);
  }
  const auto mb = [](long kb) { return long(kb / 1024.0 + 0.5); };
  printf(
      "player-MB-after-first-turn rss %ld pss %ld player-MB-after-100-turns rss %ld pss %ld "
      "chromium-MB-after-first-turn rss %ld pss %ld chromium-MB-after-100-turns rss %ld pss %ld "
      "player-pss-growth-without-files %.2f chromium-pss-growth-without-files %.2f\n",
      mb(playerMemory.afterFirstTurn.rssKb), mb(playerMemory.afterFirstTurn.pssKb),
      mb(playerMemory.after100Steps.rssKb), mb(playerMemory.after100Steps.pssKb),
      mb(chromiumMemory.afterFirstTurn.rssKb), mb(chromiumMemory.afterFirstTurn.pssKb),
      mb(chromiumMemory.after100Steps.rssKb), mb(chromiumMemory.after100Steps.pssKb), playerMemory.ownPssGrowth(),
      chromiumMemory.ownPssGrowth());
  const double frameRatio = playerFrames.ok() && chromiumFrames.ok() && chromiumFrames.longest > 0
                                ? playerFrames.longest / chromiumFrames.longest
                                : 0;
  printf(
      "pages %d first-page %lldms turn-median %.0fms peak-MB %ld page-process-peak-MB %lld js-heap-MB %.0f "
      "frame-ratio %.2f player-pss-growth %.2f chromium-pss-growth %.2f\n",
      pages, static_cast<long long>(firstPage), turns.empty() ? 0.0 : turns[turns.size() / 2], peakKb / 1024,
      static_cast<long long>(rendererPeak >> 20), jsHeapMb, frameRatio, playerMemory.pssGrowth(),
      chromiumMemory.pssGrowth());
  return 0;
}
