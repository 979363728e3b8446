#pragma once

#include <QElapsedTimer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QProgressDialog;

namespace player {

// Shows how far the unpacking of a book has come, once it takes long enough for the user
// to wonder, and keeps the program answering meanwhile: a request to end the program (a
// termination signal) or the dialog's Cancel stops the unpacking.
class UnpackProgress {
 public:
  // `stopRequested` says whether the program has been asked to end.
  explicit UnpackProgress(std::function<bool()> stopRequested);
  ~UnpackProgress();
  UnpackProgress(const UnpackProgress&) = delete;
  UnpackProgress& operator=(const UnpackProgress&) = delete;

  // For player::UnzipPackage, and with 0 of 0 while the archive is copied out: false once
  // the unpacking should stop.
  bool operator()(std::uint64_t done, std::uint64_t total);
  // The user pressed Cancel.
  bool Cancelled() const { return FCancelled; }

 private:
  std::function<bool()> FStopRequested;
  QElapsedTimer FClock;
  qint64 FLastTurn = -1;
  bool FCancelled = false;
  std::unique_ptr<QProgressDialog> FDialog;
};

}  // namespace player
