#include "renderer/page_render_pool.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QThread>
#include <QVariant>

#include <poppler-qt6.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// A page picture larger than this is rendered at a lower resolution: a page of absurd size
// must not take the machine's memory, and the editor must still be able to load the picture
// (Qt refuses to read images of more than 128 MB by default; this is 64 MB).
constexpr double kMaxPixels = 16.0 * 1024 * 1024;

bool ShouldAbort(const QVariant& closure) {
  return reinterpret_cast<const std::atomic<bool>*>(closure.value<quintptr>())->load();
}

std::unique_ptr<Poppler::Document> LoadDocument(const QString& path, bool smoothing) {
  std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
  if (!document || document->isLocked()) return nullptr;
  document->setRenderBackend(Poppler::Document::SplashBackend);
  document->setRenderHint(Poppler::Document::Antialiasing, smoothing);
  document->setRenderHint(Poppler::Document::TextAntialiasing, smoothing);
  return document;
}

}  // namespace

int DefaultRenderThreads() { return std::clamp(QThread::idealThreadCount(), 1, 8); }

PageRenderPool::PageRenderPool(QString pdfPath, RenderSettings settings, int threads, std::function<void()> pageDone)
    : pdfPath_(std::move(pdfPath)),
      settings_(settings),
      ahead_(2 * std::max(1, threads)),
      threads_(std::max(1, threads)),
      pageDone_(std::move(pageDone)) {}

PageRenderPool::~PageRenderPool() {
  Stop();
  for (std::thread& worker : workers_) worker.join();
}

void PageRenderPool::Stop() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    queue_.clear();
  }
  workReady_.notify_all();
  if (pageDone_) pageDone_();
}

bool PageRenderPool::Open(QString& error) {
  const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(pdfPath_);
  if (!document) {
    error = QStringLiteral("cannot read the PDF \"%1\"").arg(pdfPath_);
    return false;
  }
  if (document->isLocked()) {
    error = QStringLiteral("the PDF \"%1\" needs a password").arg(pdfPath_);
    return false;
  }
  // The pages are the ones that can be made, up to the last: a file whose page tree is
  // mended while it is walked may end with fewer pages than its count says, the later ones
  // moved up. Those at its end are not asked for; one in the middle fails when it is.
  pageCount_ = 0;
  for (int i = 0, n = document->numPages(); i < n; ++i)
    if (std::unique_ptr<Poppler::Page>(document->page(i))) pageCount_ = i + 1;
  for (int i = 0; i < threads_; ++i) workers_.emplace_back([this] { Work(); });
  return true;
}

void PageRenderPool::Prefetch() {
  std::lock_guard lock(mutex_);
  ScheduleFrom(1);
}

std::optional<QByteArray> PageRenderPool::TryTake(int page) {
  if (page < 1 || page > pageCount_ || workers_.empty()) return QByteArray();
  std::lock_guard lock(mutex_);
  if (stop_) return QByteArray();
  DropBefore(page);
  const auto slot = slots_.find(page);
  if (slot == slots_.end()) {
    slots_[page] = Slot{};
    // The page asked for goes before every page that is only rendered ahead.
    queue_.push_front(page);
    ScheduleFrom(page + 1);
    return std::nullopt;
  }
  if (slot->second.State != SlotState::Done) return std::nullopt;
  QByteArray jpeg = std::move(slot->second.Jpeg);
  slots_.erase(slot);
  ScheduleFrom(page + 1);
  return jpeg;
}

void PageRenderPool::ScheduleFrom(int page) {
  const int last = std::min(pageCount_, page + ahead_ - 1);
  for (int p = page; p <= last; ++p) {
    if (slots_.emplace(p, Slot{}).second) queue_.push_back(p);
  }
  workReady_.notify_all();
}

void PageRenderPool::DropBefore(int page) {
  // Pages are asked for in order; what was rendered ahead for earlier pages is not wanted.
  queue_.erase(std::remove_if(queue_.begin(), queue_.end(), [page](int p) { return p < page; }), queue_.end());
  slots_.erase(slots_.begin(), slots_.lower_bound(page));
}

void PageRenderPool::Work() {
  // Each thread reads its own copy of the document: one document is not rendered from two
  // threads at once.
  std::unique_ptr<Poppler::Document> document;
  bool loaded = false;
  for (;;) {
    int page = 0;
    {
      std::unique_lock lock(mutex_);
      workReady_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      if (stop_) return;
      page = queue_.front();
      queue_.pop_front();
      slots_.at(page).State = SlotState::Rendering;
    }
    if (!loaded) {
      document = LoadDocument(pdfPath_, settings_.Smoothing);
      loaded = true;
    }
    QByteArray jpeg = document ? RenderPage(*document, page) : QByteArray();
    {
      std::lock_guard lock(mutex_);
      // The slot is gone when the page was dropped while it was being rendered.
      const auto slot = slots_.find(page);
      if (slot != slots_.end()) {
        slot->second.State = SlotState::Done;
        slot->second.Jpeg = std::move(jpeg);
      }
    }
    if (pageDone_) pageDone_();
  }
}

QByteArray PageRenderPool::RenderPage(Poppler::Document& document, int page) const {
  const std::unique_ptr<Poppler::Page> pdfPage = document.page(page - 1);
  if (!pdfPage) return {};
  double resolution = settings_.Resolution;
  const QSizeF points = pdfPage->pageSizeF();
  const double pixels = points.width() * points.height() * resolution * resolution / (72.0 * 72.0);
  if (pixels > kMaxPixels) resolution *= std::sqrt(kMaxPixels / pixels);

  const QImage image =
      pdfPage->renderToImage(resolution, resolution, -1, -1, -1, -1, Poppler::Page::Rotate0, nullptr, nullptr,
                             ShouldAbort, QVariant::fromValue(reinterpret_cast<quintptr>(&stop_)));
  if (image.isNull() || stop_) return {};
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setQuality(settings_.Quality);
  if (!writer.write(image)) return {};
  return jpeg;
}
