/*
 * Turns the editor's messages into job steps: parameters gathered by kCopyData are used by
 * kStartJob to build and open a PageRenderPool, and each kRenderPage waits on that pool for one
 * page's JPEG and writes it with WritePagePicture. The wait runs the event loop, so an end of the
 * job or a quit can be handled while a page is outstanding. The pool's callback wakes the
 * dispatcher so the loop checks TryTake again. EndJob stops the pool before dropping it, and
 * StartJob ends any earlier job first.
 */
#include "renderer/render_session.h"

#include "common/protocol/renderer_protocol.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace rp = renderer_protocol;

namespace {

// Each diagnostic goes to standard error with the renderer's file name in front; the editor learns
// of a failure only from the answer value.
void Complain(const QString& text) { std::fprintf(stderr, "%s: %s\n", rp::kRendererFileName, qUtf8Printable(text)); }

}  // namespace

RenderSession::RenderSession(int quality, int threads, std::function<void()> quit)
    : quality_(quality), threads_(threads), quit_(std::move(quit)) {}

std::int64_t RenderSession::Handle(const platform::Message& message) {
  switch (message.Id) {
    case rp::kCopyData:
      // A refused parameter answers 0, and its data code goes to standard error.
      if (!ApplyJobParameter(parameters_, message.DataCode, message.Data)) {
        Complain(QStringLiteral("job parameter %1 refused").arg(message.DataCode));
        return 0;
      }
      return 1;
    case rp::kStartJob:
      return StartJob();
    case rp::kPageCount:
      return pool_ ? pool_->PageCount() : 0;
    case rp::kRenderPage:
      // A value above 0x7fffffff would not fit an int; it becomes page 0, which is not a 1-based
      // page, so the request ends in kPageNotDrawn instead of a wrapped number.
      return RenderPage(message.WParam > 0x7fffffff ? 0 : static_cast<int>(message.WParam));
    case rp::kEndJob:
      EndJob();
      return 1;
    case rp::kQuit:
      // The job is ended before the quit callback runs, so rendering threads are stopped before
      // the application is asked to leave.
      EndJob();
      quit_();
      return 1;
    default:
      return 0;
  }
}

void RenderSession::EndJob() {
  // Stop comes first because a waiting RenderPage holds its own reference, so reset alone would
  // not end the pool; Stop makes that TryTake answer empty.
  if (pool_) pool_->Stop();
  pool_.reset();
}

std::int64_t RenderSession::StartJob() {
  EndJob();
  // A finished page wakes the wait of RenderPage; this may be called from any thread.
  QAbstractEventDispatcher* const dispatcher = QAbstractEventDispatcher::instance();
  // The pool is stored only after Open succeeds, so a failed start leaves pool_ empty and
  // kPageCount answers 0.
  auto pool = std::make_shared<PageRenderPool>(parameters_.PdfPath,
                                               RenderSettings{parameters_.Resolution, parameters_.Smoothing, quality_},
                                               threads_, [dispatcher] {
                                                 // wakeUp ends the WaitForMoreEvents wait in
                                                 // RenderPage so TryTake is asked again; without a
                                                 // dispatcher the wait returns only on some other
                                                 // event.
                                                 if (dispatcher) dispatcher->wakeUp();
                                               });
  QString error;
  if (!pool->Open(error)) {
    Complain(error);
    return 0;
  }
  pool->Prefetch();
  pool_ = std::move(pool);
  return 1;
}

std::int64_t RenderSession::RenderPage(int page) {
  // The local copy keeps the pool alive through processEvents, where a nested kEndJob or kStartJob
  // may reset or replace pool_.
  const std::shared_ptr<PageRenderPool> pool = pool_;
  if (!pool) return rp::kPageNotDrawn;
  std::optional<QByteArray> taken;
  while (!(taken = pool->TryTake(page))) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  const QByteArray jpeg = std::move(*taken);
  // Comparing with the current pool catches a job ended or replaced during the wait, even if its
  // page came back with data.
  if (pool != pool_) {
    Complain(QStringLiteral("page %1 given up: the job ended").arg(page));
    return rp::kPageNotDrawn;
  }
  if (jpeg.isEmpty()) {
    Complain(QStringLiteral("page %1 could not be rendered").arg(page));
    return rp::kPageNotDrawn;
  }
  QString error;
  // A nonzero system error is encoded by PageNotWritten into the answer, so the editor gets the
  // reason number.
  if (const int systemError = WritePagePicture(parameters_.OutputFolder, page, jpeg, error)) {
    Complain(error);
    return rp::PageNotWritten(systemError);
  }
  return rp::kPageWritten;
}

int WritePagePicture(const QString& folder, int page, const QByteArray& jpeg, QString& error) {
  // Page 7 goes to "<folder>/7.jpg".
  const QString target = QDir(folder).filePath(QStringLiteral("%1.jpg").arg(page));
  const auto failed = [&](int systemError) {
    error = QStringLiteral("cannot write \"%1\": %2").arg(target, QString::fromLocal8Bit(std::strerror(systemError)));
    return systemError;
  };
  // The temporary name does not end in ".jpg": whoever lists the folder never takes it for
  // a page. No flush to disk: the editor reads the picture from the same machine at once.
  QByteArray temporary = QFile::encodeName(QDir(folder).filePath(QStringLiteral(".page-XXXXXX.part")));
  // The suffix length 5 keeps ".part" fixed so mkstemps fills in only the six X's; the file is
  // created exclusively, so two writers never share it.
  const int fd = ::mkstemps(temporary.data(), 5);
  if (fd < 0) return failed(errno);
  const auto discard = [&](int systemError) {
    ::close(fd);
    ::unlink(temporary.constData());
    return failed(systemError);
  };
  // A short write resumes at done; EINTR retries; a zero return made no progress and is reported
  // as EIO.
  for (qsizetype done = 0; done < jpeg.size();) {
    const ssize_t wrote = ::write(fd, jpeg.constData() + done, std::size_t(jpeg.size() - done));
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return discard(wrote < 0 ? errno : EIO);
    done += wrote;
  }
  // Some file systems tell a full disk only when the file is closed.
  if (::close(fd) != 0) {
    // errno is saved before unlink, which may change it.
    const int systemError = errno;
    ::unlink(temporary.constData());
    return failed(systemError);
  }
  // rename replaces an existing picture of the same page in one step, so a reader sees either the
  // old file or the whole new one.
  if (::rename(temporary.constData(), QFile::encodeName(target).constData()) != 0) {
    const int systemError = errno;
    ::unlink(temporary.constData());
    return failed(systemError);
  }
  return 0;
}
