#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace Poppler {
class Document;
}

struct RenderSettings {
    int Resolution = 125;  // dots per inch
    bool Smoothing = true;
    int Quality = 100;     // JPEG quality
};

// Renders the pages of one PDF into JPEG data on several threads, a few pages ahead of the
// page last asked for, so that the next request usually finds its page ready. Pages rendered
// ahead stay in memory until they are asked for; nothing is written here.
class PageRenderPool {
public:
    PageRenderPool(QString pdfPath, RenderSettings settings, int threads);
    ~PageRenderPool();
    PageRenderPool(const PageRenderPool&) = delete;
    PageRenderPool& operator=(const PageRenderPool&) = delete;

    // Opens the document once to see that it can be read. Returns false with a reason.
    bool Open(QString& error);
    int PageCount() const { return pageCount_; }

    // Starts on the first pages before anyone asks for them.
    void Prefetch();
    // The JPEG data of page `page` (1-based); blocks until it is rendered. Empty when the page
    // does not exist or cannot be rendered.
    QByteArray Take(int page);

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
    std::condition_variable pageDone_;
    std::deque<int> queue_;
    std::map<int, Slot> slots_;
    std::atomic<bool> stop_{false};
    std::vector<std::thread> workers_;
    const int threads_;
};

// Threads a pool gets on this machine.
int DefaultRenderThreads();
