#include "player/unpack_progress.h"

#include "platform/event_wait.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace player {

namespace {

// How often the program looks at its events while unpacking, and after how long the
// progress shows at all.
constexpr qint64 kTurnMilliseconds = 50;
constexpr qint64 kShowAfterMilliseconds = 500;
constexpr int kSteps = 1000;

}  // namespace

UnpackProgress::UnpackProgress(std::function<bool()> stopRequested) : FStopRequested(std::move(stopRequested)) {
  FClock.start();
}

UnpackProgress::~UnpackProgress() = default;

bool UnpackProgress::operator()(std::uint64_t done, std::uint64_t total) {
  const qint64 now = FClock.elapsed();
  if (FLastTurn >= 0 && now - FLastTurn < kTurnMilliseconds) return true;
  FLastTurn = now;
  if (!FDialog && now >= kShowAfterMilliseconds) {
    FDialog =
        std::make_unique<QProgressDialog>(QStringLiteral("Unpacking the book..."), QStringLiteral("Cancel"), 0, kSteps);
    FDialog->setObjectName(QStringLiteral("dlgUnpack"));
    FDialog->setWindowTitle(QCoreApplication::applicationName());
    FDialog->setMinimumDuration(0);
    FDialog->setAutoClose(false);
    FDialog->setAutoReset(false);
    FDialog->show();
  }
  // A total of 0: the archive is still being copied out or opened, and what the book
  // takes is not known yet.
  if (FDialog && total > 0) {
    FDialog->setValue(static_cast<int>(static_cast<double>(done) / static_cast<double>(total) * kSteps));
  }
  // The unpacking runs on the window's thread: here the dialog's Cancel, a repaint and a
  // request to end the program are seen.
  platform::HandlePendingEvents();
  if (FDialog && FDialog->wasCanceled()) FCancelled = true;
  return !FCancelled && !(FStopRequested && FStopRequested());
}

}  // namespace player
