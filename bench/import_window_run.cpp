// Imports a PDF into the editor's main window as the user's Import PDF does (page count,
// renderer, pages and thumbnails into the page list, page 1 shown), and watches how long the
// window thread keeps the user waiting, from the command until a moment after it returns
// with every page in the list: the longest time between two turns of its event loop (a timer
// on the window thread), and the longest time a key typed into a window of the program takes
// to arrive there (a thread of its own types one every few milliseconds through the X server;
// turns of the loop that leave the user's input waiting show only there). The stall is the
// longer of the two. Runs on the X server of the display (xvfb-run); every per-user folder
// points into a scratch folder of the run.
//
// import_window_run PROGRAM_FOLDER PDF
// prints: pages <n> seconds <s> longest-ui-stall <s>

#include "common/ui_strings.h"
#include "editor/mainwindow/frmleafcast.h"
#include "editor/settings/cd_settings.h"
#include "platform/flash/engine_drawing.h"
#include "platform/flash/web_engine_setup.h"
#include "platform/thumbs/thumb_list_view.h"
#include "platform/ui/guarded_application.h"
#include "platform/ui/scripted_dialogs.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <thread>

namespace {

constexpr int kWatchMs = 5;

// The longest time between two turns of the window thread's event loop while it lives.
class StallWatch {
 public:
  StallWatch() {
    FTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
      FLongest = std::max(FLongest, FSince.nsecsElapsed());
      FSince.restart();
    });
    FSince.start();
    FTimer.start(kWatchMs);
  }
  double LongestSeconds() const { return std::max(FLongest, FSince.nsecsElapsed()) / 1e9; }

 private:
  QTimer FTimer;
  QElapsedTimer FSince;
  qint64 FLongest = 0;
};

using Clock = std::chrono::steady_clock;

// A small window of the program that the user types into all the time: a thread of its own
// sends it a key through the X server, waits until the window has it, and sends the next a
// few milliseconds later. The longest wait is how long the user's input was left waiting.
class TypedWindow : public QWidget {
 public:
  TypedWindow() {
    setWindowTitle(QStringLiteral("typed"));
    resize(60, 40);
    move(0, 0);
    show();
  }
  ~TypedWindow() override { Stop(); }

  bool Start() {
    FConnection = xcb_connect(nullptr, nullptr);
    if (!FConnection || xcb_connection_has_error(FConnection)) return false;
    const xcb_window_t window = xcb_window_t(winId());
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(FConnection)).data->root;
    FTyping = std::thread([this, window, root] {
      while (!FStop) {
        xcb_key_press_event_t key;
        std::memset(&key, 0, sizeof key);
        key.response_type = XCB_KEY_PRESS;
        key.detail = 38;  // a letter on the server's keyboard
        key.time = XCB_CURRENT_TIME;
        key.root = root;
        key.event = window;
        key.child = XCB_NONE;
        key.same_screen = 1;
        const long sent = FSent.load() + 1;
        FSentAt = Clock::now();
        FSent = sent;
        xcb_send_event(FConnection, 0, window, XCB_EVENT_MASK_KEY_PRESS, reinterpret_cast<const char*>(&key));
        xcb_flush(FConnection);
        while (!FStop && FArrived.load() < sent) std::this_thread::sleep_for(std::chrono::microseconds(200));
        std::this_thread::sleep_for(std::chrono::milliseconds(kWatchMs));
      }
    });
    return true;
  }
  void Stop() {
    FStop = true;
    if (FTyping.joinable()) FTyping.join();
    if (FConnection) xcb_disconnect(FConnection);
    FConnection = nullptr;
  }
  // The longest wait of a key, including one still waiting.
  double LongestSeconds() const {
    const double waiting =
        FArrived.load() < FSent.load() ? std::chrono::duration<double>(Clock::now() - FSentAt.load()).count() : 0;
    return std::max(FLongest, waiting);
  }
  long Arrived() const { return FArrived.load(); }
  void ForgetLongest() { FLongest = 0; }

 protected:
  void keyPressEvent(QKeyEvent*) override {
    FLongest = std::max(FLongest, std::chrono::duration<double>(Clock::now() - FSentAt.load()).count());
    FArrived = FSent.load();
  }

 private:
  xcb_connection_t* FConnection = nullptr;
  std::thread FTyping;
  std::atomic<bool> FStop{false};
  std::atomic<long> FSent{0};
  std::atomic<long> FArrived{0};
  std::atomic<Clock::time_point> FSentAt{Clock::now()};
  double FLongest = 0;
};

// Lets the window thread turn for `ms` milliseconds.
void Settle(int ms) {
  QElapsedTimer turning;
  turning.start();
  while (turning.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: import_window_run PROGRAM_FOLDER PDF\n");
    return 2;
  }
  const QString programFolder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + QLatin1Char('/');
  const QString pdf = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();

  // The user's folders, before anything reads them.
  QTemporaryDir home;
  if (!home.isValid()) return 2;
  for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "LEAFCAST_REGISTRY_DIR"}) {
    const QString folder = home.filePath(QString::fromLatin1(variable));
    QDir().mkpath(folder);
    qputenv(variable, QFile::encodeName(folder));
  }
  std::optional<editor::TcdSettingsUnit> settings;
  settings.emplace();
  common::LanguageFile = (programFolder + QStringLiteral("English.lng")).toStdString();
  common::LoadStringTable(common::UiStrings, common::kHighestUiString, common::LanguageFile, "Strings");

  PrepareWebEngine();
  GuardedApplication app(argc, argv);
  ChooseWebEngineDrawing();

  ScriptedDialogs dialogs;
  dialogs.OpenAnswers.push_back({pdf});
  int pages = 0;
  double seconds = 0;
  double stall = 0;
  {
    Tfrmleafcast form(dialogs, programFolder);
    form.show();
    // The window is up and drawn before the clock starts, as it is when the user asks.
    Settle(500);

    TypedWindow typed;
    Settle(200);
    if (!typed.Start()) {
      std::fprintf(stderr, "no X server to type through: run under xvfb-run\n");
      return 2;
    }
    Settle(200);
    if (typed.Arrived() == 0) {
      std::fprintf(stderr, "the keys typed do not arrive\n");
      return 2;
    }

    QElapsedTimer timer;
    std::optional<StallWatch> watch;
    watch.emplace();
    const double before = typed.LongestSeconds();
    typed.ForgetLongest();
    timer.start();
    form.actOpenPDF->trigger();
    seconds = timer.nsecsElapsed() / 1e9;
    // What the import left queued (the last paints, the keys typed meanwhile) still counts.
    Settle(300);
    stall = std::max(watch->LongestSeconds(), typed.LongestSeconds());
    watch.reset();
    typed.Stop();
    if (before > 0.05) std::fprintf(stderr, "a key waited %.3fs before the import started\n", before);
    pages = form.ievMleft->imageCount();
    for (const ScriptedDialogs::Asked& asked : dialogs.Log)
      if (asked.What == ScriptedDialogs::Kind::Message) std::fprintf(stderr, "told: %s\n", qUtf8Printable(asked.Text));
    form.CloseWithoutQuestion();
  }
  std::printf("pages %d seconds %.2f longest-ui-stall %.3f\n", pages, seconds, stall);
  return 0;
}
