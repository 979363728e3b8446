#pragma once

#include "platform/messages/message.h"
#include "renderer/job_parameters.h"
#include "renderer/page_render_pool.h"

#include <cstdint>
#include <functional>
#include <memory>

// The renderer's side of a job: collects the parameters, opens the document when the job
// starts, and writes each page asked for as "<page>.jpg" into the output folder, complete
// before the request is answered. While a page is drawn the editor's messages are still
// handled: an end of the job, a quit or the editor's going give the page up at once.
class RenderSession {
 public:
  RenderSession(int quality, int threads, std::function<void()> quit);

  // Handles one message from the editor; the result is the answer to a sent one
  // (1: done, 0: not done; a page whose picture cannot be written: see renderer_protocol.h).
  std::int64_t Handle(const platform::Message& message);
  // Ends the job: a page being drawn is given up.
  void EndJob();

 private:
  std::int64_t StartJob();
  std::int64_t RenderPage(int page);

  JobParameters parameters_;
  // Shared with a page request that is waiting for its page, so that an end of the job
  // handled meanwhile cannot free the pool under it.
  std::shared_ptr<PageRenderPool> pool_;
  const int quality_;
  const int threads_;
  std::function<void()> quit_;
};

// Writes one page picture: first to a temporary file beside it, then renamed over the
// final name, so the folder never shows a half-written "<page>.jpg". Answers 0, or the
// system's error number of the step that failed (with `error` naming the picture and the
// reason); nothing of a failed write is left behind.
int WritePagePicture(const QString& folder, int page, const QByteArray& jpeg, QString& error);
