// The page renderer. The editor starts it with the child end of a private channel (-M) and
// drives it with messages: job parameters, start, one request per page, end, quit.

#include "common/protocol/renderer_protocol.h"
#include "platform/messages/channel_pair.h"
#include "platform/messages/message_channel.h"
#include "renderer/page_render_pool.h"
#include "renderer/render_session.h"
#include "renderer/renderer_options.h"

#include <QCoreApplication>

#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace rp = renderer_protocol;

namespace {

// The editor answers the ready report at once; if it does not, it is not there.
constexpr std::chrono::seconds kReadyAnswerLimit{15};

int Fail(const QString& text) {
  std::fprintf(stderr, "%s: %s\n", rp::kRendererFileName, qUtf8Printable(text));
  return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);

  RendererOptions options;
  QString error;
  if (!ParseRendererOptions(app.arguments().mid(1), options, error)) return Fail(error);
  platform::UniqueFd end = platform::AdoptInheritedChannel(options.Endpoint, error);
  if (!end.Valid()) return Fail(error);

  platform::MessageChannel channel(std::move(end));
  RenderSession session(options.Quality, DefaultRenderThreads(), [] { QCoreApplication::quit(); });
  channel.SetHandler([&session](const platform::Message& message) { return session.Handle(message); });
  // Without the editor there is nothing left to do, not even the page being drawn.
  QObject::connect(
      &channel, &platform::MessageChannel::Disconnected, &app,
      [&session] {
        session.EndJob();
        QCoreApplication::quit();
      },
      Qt::QueuedConnection);

  // Ready, with our id, before the editor's wait for our start-up ends: it looks at the
  // state right after that wait.
  platform::Message ready;
  ready.Id = rp::kProcessorState;
  ready.WParam = rp::kStateReady;
  ready.LParam = ::getpid();
  if (channel.Send(ready, kReadyAnswerLimit).Status != platform::MessageChannel::SendStatus::Answered)
    return Fail(QStringLiteral("the editor did not take the ready report"));
  channel.ReportIdle();

  const int code = app.exec();
  // Every page asked for was written before it was answered. Whatever is still drawn ahead is
  // not waited for: a page the drawing library cannot stop in the middle would keep the
  // renderer, and the editor that waits for its end, busy long after the quit.
  std::fflush(nullptr);
  std::_Exit(code);
}
