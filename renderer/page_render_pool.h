#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace Poppler {
class Document;
}

struct RenderSettings {
  int Resolution = 125;  // dots per inch
  bool Smoothing = true;
  int Quality = 100;  // JPEG quality
};

// Renders the pages of one PDF into JPEG data on several threads, a few pages ahead of the
// page last asked for, so that the next request usually finds its page ready. Pages rendered
// ahead stay in memory until they are asked for; nothing is written here. The pages are asked
// for without waiting, so whoever asks can go on handling its messages meanwhile.
class PageRenderPool {
 public:
  // pageDone: called on a rendering thread whenever a page is finished or the pool stops.
  PageRenderPool(QString pdfPath, RenderSettings settings, int threads, std::function<void()> pageDone = {});
  ~PageRenderPool();
  PageRenderPool(const PageRenderPool&) = delete;
  PageRenderPool& operator=(const PageRenderPool&) = delete;

  // Opens the document once to see that it can be read. Returns false with a reason.
  bool Open(QString& error);
  // The pages it can draw, known once the document is open.
  int PageCount() const { return pageCount_; }

  // Starts on the first pages before anyone asks for them.
  void Prefetch();
  // The JPEG data of page `page` (1-based) once it is rendered; nothing while it is still
  // being rendered (it is asked for by the first call). Empty data when the page does not
  // exist, cannot be rendered, or the pool has stopped.
  std::optional<QByteArray> TryTake(int page);
  // Gives up every page: a page being drawn is abandoned and TryTake answers empty from now on.
  void Stop();

 private:
  enum class SlotState { Queued, Rendering, Done };
  struct Slot {
    SlotState State = SlotState::Queued;
    QByteArray Jpeg;
  };

  void Work();
  void ScheduleFrom(int page);
  void DropBefore(int page);
  QByteArray RenderPage(Poppler::Document& document, int page) const;

  const QString pdfPath_;
  const RenderSettings settings_;
  const int ahead_;
  int pageCount_ = 0;

  std::mutex mutex_;
  std::condition_variable workReady_;
  std::deque<int> queue_;
  std::map<int, Slot> slots_;
  std::atomic<bool> stop_{false};
  std::vector<std::thread> workers_;
  const int threads_;
  const std::function<void()> pageDone_;
};

// Threads a pool gets on this machine.
int DefaultRenderThreads();
