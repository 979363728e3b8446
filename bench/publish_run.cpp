// Publishes a generated book as an HTML folder, a ZIP book and an EXE book through the
// publish command's own code (the run, the rendering pass, the outputs, with the window's
// commands blocked), and watches the window's event loop meanwhile: a timer on the window
// thread notes the longest time between two of its turns. The floors are measured in the
// same run: the pass floor (every page decoded and encoded again on all cores), then
// `cp -r` of the book's files, `zip -0 -r` of them, and the player copied with the
// archive appended. Each round (3 unless given) measures the floors and then the three
// outputs, so that the shared machine's drift touches both alike; the figures are the
// medians over the rounds, the ratios those of each round, and the stall the longest of all.
//
// publish_run PROGRAM_FOLDER [PAGES [ROUNDS]]
// prints: pages N html Xs zip Ys exe Zs floor-html A floor-zip B ratio-html R1 ratio-zip R2
//         ratio-exe R3 longest-ui-stall Ms rounds K

#include "bench/bench_book.h"
#include "editor/commands/publish_command.h"
#include "editor/jobs/command_block.h"
#include "editor/jobs/copy_folder.h"
#include "editor/publish/render_pass.h"
#include "editor/rules/find_step.h"
#include "editor/settings/cd_settings.h"
#include "platform/imaging/picture_file.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/vector/vect_view.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kHtml = 0;
constexpr int kZip = 1;
constexpr int kExe = 2;
constexpr int kWatchMs = 5;

// The longest time between two turns of the window thread's event loop while it lives.
class StallWatch {
 public:
  StallWatch() {
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
      FLongest = std::max(FLongest, FSince.nsecsElapsed());
      FSince.restart();
    });
    FSince.start();
    FTimer.start(kWatchMs);
  }
  double LongestSeconds() { return std::max(FLongest, FSince.nsecsElapsed()) / 1e9; }

 private:
  QTimer FTimer;
  QElapsedTimer FSince;
  qint64 FLongest = 0;
};

double Run(const QString& program, const QStringList& arguments) {
  QElapsedTimer timer;
  timer.start();
  QProcess process;
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process.setStandardOutputFile(QProcess::nullDevice());
  process.start(program, arguments);
  if (!process.waitForFinished(-1) || process.exitCode() != 0)
    std::fprintf(stderr, "floor: %s failed\n", qPrintable(program));
  return timer.nsecsElapsed() / 1e9;
}

double Shell(const QString& command) { return Run(QStringLiteral("sh"), {QStringLiteral("-c"), command}); }

QString Quoted(const QString& path) { return QLatin1Char('\'') + path + QLatin1Char('\''); }

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t half = values.size() / 2;
  return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
}

// The floors of one round, in seconds.
struct Floors {
  double Pass = 0;
  double Copy = 0;
  double Zip = 0;
  double Append = 0;
};

Floors MeasureFloors(const BenchBook& book, const QString& programFolder, const QString& folder) {
  Floors f;
  const QString floorBook = folder + QStringLiteral("/book");
  f.Pass = MultiCorePassFloor(book.Pictures, floorBook + QStringLiteral("/files/normalpic"));
  QFile::copy(programFolder + QStringLiteral("Default/Presenter.js"), floorBook + QStringLiteral("/Presenter.js"));
  f.Copy = Shell(QStringLiteral("cp -r %1 %2")
                     .arg(Quoted(floorBook + QStringLiteral("/files")), Quoted(folder + QStringLiteral("/copy"))));
  const QString archive = folder + QStringLiteral("/floor.zip");
  f.Zip = Shell(QStringLiteral("cd %1 && zip -q -0 -r %2 .").arg(Quoted(floorBook), Quoted(archive)));
  f.Append = Shell(QStringLiteral("cp %1 %2 && cat %3 >> %2")
                       .arg(Quoted(programFolder + QStringLiteral("Preview/Preview.exe")),
                            Quoted(folder + QStringLiteral("/floor.exe")), Quoted(archive)));
  return f;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: publish_run PROGRAM_FOLDER [PAGES [ROUNDS]]\n");
    return 2;
  }
  const QString programFolder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + QLatin1Char('/');
  const int count = argc > 2 ? std::max(1, atoi(argv[2])) : 300;
  const int rounds = argc > 3 ? std::max(1, atoi(argv[3])) : 3;
  QTemporaryDir dir;
  const QString work = dir.filePath(QStringLiteral("work/"));
  const QString out = dir.filePath(QStringLiteral("out"));
  MakeWorkingFolders(work);
  QDir().mkpath(out);

  BenchBook book = MakeBenchBook(count, work + QStringLiteral("files/normalpic"));

  editor::TcdSettings settings;
  settings.AutoLoad = false;
  settings.FlashSavePath = out.toStdString();
  settings.FlashName = "Book";
  settings.FlashTitle = "Book";
  settings.PExeIconPath = (programFolder + QStringLiteral("Default.ico")).toStdString();

  QWidget window;
  lc::VectView view(&window);
  window.resize(800, 600);
  window.show();
  QStringList thumbList;
  QString exeConfigPath;
  ScriptedDialogs dialogs;  // "open the folder?": no

  std::vector<double> seconds[3], floorHtml, floorZip, ratios[3];
  double longestStall = 0;
  for (int round = 0; round < rounds; ++round) {
    // Floors: the pass, then each output's plain tool on a folder laid out like the book.
    const QString floorFolder = dir.filePath(QStringLiteral("floor-%1").arg(round));
    const Floors floors = MeasureFloors(book, programFolder, floorFolder);
    const double floor[3] = {floors.Pass + floors.Copy, floors.Pass + floors.Zip,
                             floors.Pass + floors.Zip + floors.Append};
    for (const int type : {kHtml, kZip, kExe}) {
      settings.FlashType = type;
      TRenderPassTarget target{
          book.Steps,
          view,
          thumbList,
          work + QStringLiteral("files/modepic"),
          work + QStringLiteral("files/attachment"),
          work + QStringLiteral("files/backgroundmusic"),
          work + QStringLiteral("files/logo"),
          work + QStringLiteral("files/userconfig"),
          programFolder,
          settings,
          book.PageList,
          {},
          &window,
          [&book](const QString& name) { return lc::FindStep(book.Steps, name); },
          [](const QString& source, const QString& targetFolder) {
            return QString::fromStdString(CopyFolderTree(source.toStdString(), targetFolder.toStdString()));
          },
          {}};
      TPublishRun run{&window,
                      dialogs,
                      settings,
                      work,
                      programFolder,
                      exeConfigPath,
                      [&target](const QString& T) { RenderPagesForViewer(T, target, TRenderPassKind::Publish); },
                      {}};
      // The window gets to draw itself before the clock starts, as it has when the user
      // presses the button.
      QCoreApplication::processEvents();
      StallWatch watch;
      QElapsedTimer timer;
      timer.start();
      {
        const TCommandBlock block(&window);
        if (!PublishBook(run)) std::fprintf(stderr, "publishing type %d failed\n", type);
      }
      const double taken = timer.nsecsElapsed() / 1e9;
      longestStall = std::max(longestStall, watch.LongestSeconds());
      seconds[type].push_back(taken);
      ratios[type].push_back(taken / floor[type]);
    }
    floorHtml.push_back(floor[kHtml]);
    floorZip.push_back(floor[kZip]);
    std::fprintf(stderr, "round %d html %.2fs zip %.2fs exe %.2fs ratio-html %.2f ratio-zip %.2f ratio-exe %.2f\n",
                 round + 1, seconds[kHtml].back(), seconds[kZip].back(), seconds[kExe].back(), ratios[kHtml].back(),
                 ratios[kZip].back(), ratios[kExe].back());
    // Gone before the next round, so that their write-back does not fall into it, and every
    // round publishes into an empty folder.
    QDir(floorFolder).removeRecursively();
    QDir(out).removeRecursively();
    QDir().mkpath(out);
  }

  std::printf(
      "pages %d html %.2fs zip %.2fs exe %.2fs floor-html %.2fs floor-zip %.2fs ratio-html %.2f "
      "ratio-zip %.2f ratio-exe %.2f longest-ui-stall %.3fs rounds %d\n",
      count, Median(seconds[kHtml]), Median(seconds[kZip]), Median(seconds[kExe]), Median(floorHtml), Median(floorZip),
      Median(ratios[kHtml]), Median(ratios[kZip]), Median(ratios[kExe]), longestStall, rounds);
  return 0;
}
