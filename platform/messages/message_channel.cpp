#include "platform/messages/message_channel.h"

#include "platform/event_wait.h"

#include <QMetaObject>
#include <QSocketNotifier>

#include <poll.h>
#include <sys/socket.h>
#include <algorithm>
#include <cerrno>

namespace platform {

namespace {

// Posts and answers are tiny; a peer that cannot take one within this time is stuck.
constexpr std::chrono::seconds kWriteLimit{10};

// How often a wait that runs the event loop looks at its time limit and whether it is to be
// abandoned: well within the second a user waits for Cancel to work.
constexpr std::chrono::milliseconds kWaitCheck{50};

int PollTimeout(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, 60'000));
}

}  // namespace

MessageChannel::MessageChannel(UniqueFd end, QObject* parent) : QObject(parent), fd_(std::move(end)) {
  if (!fd_.Valid()) return;
  notifier_ = new QSocketNotifier(fd_.Get(), QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] { Pump(); });
}

MessageChannel::~MessageChannel() = default;

MessageChannel::SendResult MessageChannel::Send(const Message& message, std::chrono::milliseconds timeout,
                                                const AbandonTest& abandon) {
  SendResult result;
  if (!IsConnected()) return result;
  const auto deadline = Clock::now() + timeout;
  const std::uint32_t serial = nextSerial_++;
  if (!Write(Frame{FrameKind::Send, serial, message}, deadline)) return result;

  awaited_.push_back(serial);
  auto answered = [&] {
    const auto it =
        std::find_if(replies_.begin(), replies_.end(), [serial](const auto& reply) { return reply.first == serial; });
    if (it == replies_.end()) return false;
    result.Answer = it->second;
    replies_.erase(it);
    return true;
  };
  const bool done = WaitUntil(answered, deadline, abandon);
  awaited_.erase(std::remove(awaited_.begin(), awaited_.end(), serial), awaited_.end());

  if (done)
    result.Status = SendStatus::Answered;
  else if (!IsConnected())
    result.Status = SendStatus::PeerGone;
  else if (waitHandlesEvents_ && abandon && abandon())
    result.Status = SendStatus::Abandoned;
  else
    result.Status = SendStatus::TimedOut;
  return result;
}

bool MessageChannel::Post(const Message& message) {
  return IsConnected() && Write(Frame{FrameKind::Post, 0, message}, Clock::now() + kWriteLimit);
}

bool MessageChannel::ReportIdle() {
  return IsConnected() && Write(Frame{FrameKind::Idle, 0, {}}, Clock::now() + kWriteLimit);
}

bool MessageChannel::WaitForIdle(std::chrono::milliseconds timeout, const AbandonTest& abandon) {
  const bool seen = WaitUntil([this] { return idleReported_; }, Clock::now() + timeout, abandon);
  idleReported_ = false;
  return seen;
}

void MessageChannel::Close() {
  if (!fd_.Valid()) return;
  DropNotifier();
  fd_.Reset();
  posted_.clear();
}

bool MessageChannel::WaitUntil(const std::function<bool()>& done, Clock::time_point deadline,
                               const AbandonTest& abandon) {
  // `done` may take what it waits for (an answer) when it sees it, so it is asked until it
  // first says yes and never after.
  bool reached = false;
  const std::function<bool()> seen = [&] { return reached || (reached = done()); };
  ++waiting_;
  if (waitHandlesEvents_)
    RunEventsUntil(seen, deadline, abandon);
  else
    PollUntil(seen, deadline);
  --waiting_;
  if (!posted_.empty()) ScheduleDelivery();
  return reached;
}

void MessageChannel::PollUntil(const std::function<bool()>& done, Clock::time_point deadline) {
  while (!done() && IsConnected()) {
    pollfd p{fd_.Get(), POLLIN, 0};
    const int ready = ::poll(&p, 1, PollTimeout(deadline));
    if (ready < 0 && errno != EINTR) {
      Lose();
      break;
    }
    if (ready > 0) Pump();
    if (!done() && Clock::now() >= deadline) break;
  }
}

void MessageChannel::RunEventsUntil(const std::function<bool()>& done, Clock::time_point deadline,
                                    const AbandonTest& abandon) {
  // Frames arrive through the socket notifier, as they do between waits, and are looked at
  // as soon as they have been handled; the time limit and the abandon test are looked at
  // every kWaitCheck.
  HandleEventsUntil([&] { return done() || !IsConnected() || Clock::now() >= deadline || (abandon && abandon()); },
                    kWaitCheck);
}

void MessageChannel::Pump() {
  bool ended = false;
  char buffer[65536];
  while (fd_.Valid()) {
    const ssize_t got = ::recv(fd_.Get(), buffer, sizeof buffer, 0);
    if (got > 0) {
      decoder_.Feed(buffer, got);
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    ended = got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
    break;
  }
  // Whatever arrived before the peer went is still handled.
  while (fd_.Valid()) {
    std::optional<Frame> frame = decoder_.Next();
    if (!frame) break;
    HandleFrame(std::move(*frame));
  }
  if (ended || decoder_.Failed()) Lose();
}

void MessageChannel::HandleFrame(Frame frame) {
  switch (frame.Kind) {
    case FrameKind::Send: {
      const std::int64_t answer = Dispatch(frame.Msg, true);
      Message reply;
      reply.LParam = answer;
      if (IsConnected()) Write(Frame{FrameKind::Reply, frame.Serial, reply}, Clock::now() + kWriteLimit);
      break;
    }
    case FrameKind::Post:
      posted_.push_back(std::move(frame.Msg));
      ScheduleDelivery();
      break;
    case FrameKind::Reply:
      // An answer that comes after its Send gave up is no one's any more.
      if (std::find(awaited_.begin(), awaited_.end(), frame.Serial) != awaited_.end())
        replies_.emplace_back(frame.Serial, frame.Msg.LParam);
      break;
    case FrameKind::Idle:
      idleReported_ = true;
      break;
  }
}

void MessageChannel::ScheduleDelivery() {
  if (deliveryScheduled_) return;
  deliveryScheduled_ = true;
  QMetaObject::invokeMethod(
      this, [this] { DeliverPosted(); }, Qt::QueuedConnection);
}

void MessageChannel::DeliverPosted() {
  deliveryScheduled_ = false;
  while (waiting_ == 0 && !posted_.empty()) {
    const Message message = std::move(posted_.front());
    posted_.pop_front();
    Dispatch(message, false);
  }
}

std::int64_t MessageChannel::Dispatch(const Message& message, bool sent) {
  if (!handler_) return 0;
  const bool outer = inSend_;
  inSend_ = sent;
  const std::int64_t answer = handler_(message);
  inSend_ = outer;
  return answer;
}

bool MessageChannel::Write(const Frame& frame, Clock::time_point deadline) {
  const QByteArray bytes = EncodeFrame(frame);
  qsizetype sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::send(fd_.Get(), bytes.constData() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += n;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{fd_.Get(), POLLOUT, 0};
      if (::poll(&p, 1, PollTimeout(deadline)) > 0 && !(p.revents & (POLLERR | POLLHUP))) continue;
    }
    // Gone, stuck, or a frame cut in half: the stream cannot be trusted any more.
    Lose();
    return false;
  }
  return true;
}

void MessageChannel::Lose() {
  if (!fd_.Valid()) return;
  DropNotifier();
  fd_.Reset();
  emit Disconnected();
}

void MessageChannel::DropNotifier() {
  // This may run inside the notifier's own signal, so it goes later, but silent from now on.
  if (!notifier_) return;
  notifier_->setEnabled(false);
  notifier_->deleteLater();
  notifier_ = nullptr;
}

}  // namespace platform
