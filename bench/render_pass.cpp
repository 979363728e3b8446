// Times the rendering pass as the editor runs it (every page flattened with its objects,
// thumbnails, attachments, logo, viewer configuration, folder copies), without a window,
// against the least any pass must do: one JPEG decode and one encode of every page at the
// same quality with the same library, with every core at work (and, for comparison, one
// page after the other).
//
// render_pass [PAGES [ROUNDS]]
// prints: pages <n> ours <s>s floor <s>s ratio <ours/floor> floor-one-core <s>s cpu-ratio <r> rounds <n>
// Each round times the floor and then the pass, back to back, so that the shared machine's
// drift touches both alike; the figures are the medians over the rounds (5 unless given),
// the ratios those of each round's pair. cpu-ratio compares the processor time of the pass
// with that of the floor, a figure that other work on the machine disturbs less than the
// clock.

#include "editor/publish/render_pass.h"
#include "bench/bench_book.h"
#include "editor/book/step_items.h"
#include "editor/jobs/copy_folder.h"
#include "editor/jobs/progress_window.h"
#include "editor/settings/cd_settings.h"
#include "platform/imaging/picture_file.h"
#include "platform/vector/vect_view.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

// The main window's folder copy, as the pass is given it there.
QString CopyTree(const QString& source, const QString& targetFolder) {
  return QString::fromStdString(CopyFolderTree(source.toStdString(), targetFolder.toStdString()));
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t half = values.size() / 2;
  return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 100;
  const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
  QTemporaryDir dir;
  const QString work = dir.filePath(QStringLiteral("work/"));
  const QString app_ = dir.filePath(QStringLiteral("app/"));
  MakeWorkingFolders(work);
  QDir().mkpath(app_ + QStringLiteral("Default"));
  QImage logo(299, 49, QImage::Format_RGB32);
  logo.fill(Qt::darkGreen);
  lc::SavePicture(logo, app_ + QStringLiteral("Default/logo.jpg"));
  lc::SavePicture(logo.scaled(120, 150), app_ + QStringLiteral("Default/author.jpg"));

  BenchBook book = MakeBenchBook(count, work + QStringLiteral("files/normalpic"));
  const double oneCore = OneCorePassFloor(book.Pictures, dir.filePath(QStringLiteral("floor-one-core")));
  QDir(dir.filePath(QStringLiteral("floor-one-core"))).removeRecursively();

  editor::TcdSettings settings;
  settings.AutoLoad = false;
  QStringList thumbList;
  QWidget window;
  lc::VectView view(&window);
  TRenderPassTarget target{book.Steps,
                           view,
                           thumbList,
                           work + QStringLiteral("files/modepic"),
                           work + QStringLiteral("files/attachment"),
                           work + QStringLiteral("files/backgroundmusic"),
                           work + QStringLiteral("files/logo"),
                           work + QStringLiteral("files/userconfig"),
                           app_,
                           settings,
                           book.PageList,
                           {},
                           &window,
                           [&book](const QString& name) -> std::shared_ptr<lc::TStepItems> {
                             for (const auto& step : book.Steps.FSteps)
                               if (step->FPath == name) return step;
                             return nullptr;
                           },
                           CopyTree,
                           {}};
  std::vector<double> floors, passes, ratios, cpuRatios;
  for (int round = 0; round < rounds; ++round) {
    const QString floorFolder = dir.filePath(QStringLiteral("floor-%1").arg(round));
    const std::clock_t floorStart = std::clock();
    const double floor = MultiCorePassFloor(book.Pictures, floorFolder);
    const double floorCpu = double(std::clock() - floorStart);

    const QString publish = work + QStringLiteral("Publish-%1").arg(round);
    QElapsedTimer timer;
    timer.start();
    const std::clock_t passStart = std::clock();
    RenderPagesForViewer(publish, target, TRenderPassKind::Publish);
    const double ours = timer.nsecsElapsed() / 1e9;
    const double oursCpu = double(std::clock() - passStart);
    FreeProgressWindow();

    floors.push_back(floor);
    passes.push_back(ours);
    ratios.push_back(ours / floor);
    cpuRatios.push_back(oursCpu / floorCpu);
    std::fprintf(stderr, "round %d ours %.3fs floor %.3fs ratio %.2f cpu-ratio %.2f\n", round + 1, ours, floor,
                 ours / floor, oursCpu / floorCpu);
    // Gone before the next round, so that their write-back does not fall into it.
    QDir(floorFolder).removeRecursively();
    QDir(publish).removeRecursively();
  }

  std::printf("pages %d ours %.2fs floor %.2fs ratio %.2f floor-one-core %.2fs cpu-ratio %.2f rounds %d\n", count,
              Median(passes), Median(floors), Median(ratios), oneCore, Median(cpuRatios), rounds);
  return 0;
}
