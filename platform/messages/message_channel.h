#pragma once

#include "platform/messages/frame_codec.h"
#include "platform/messages/message.h"
#include "platform/unique_fd.h"

#include <QObject>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

class QSocketNotifier;

namespace platform {

// One end of a channel between two programs, on the thread that made it.
//
// Send() returns once the peer has handled the message and answered; while it waits, it still
// handles messages that the peer sends, so two programs sending to each other do not lock up.
// Posted messages are queued and handed over from the event loop, never in the middle of a
// Send(). A peer that has gone makes Send() and Post() return at once.
//
// By default a wait watches the channel alone. A channel owned by a window waits with the
// thread's event loop running instead (SetWaitHandlesEvents, through HandleEventsUntil of
// platform/event_wait.h), so the window keeps painting and its buttons work, and the caller may
// give the wait a way to be abandoned.
class MessageChannel : public QObject {
  Q_OBJECT

 public:
  enum class SendStatus { Answered, PeerGone, TimedOut, Abandoned };
  struct SendResult {
    SendStatus Status = SendStatus::PeerGone;
    std::int64_t Answer = 0;
  };
  // Handles one message from the peer; for a sent message the result is the answer.
  using Handler = std::function<std::int64_t(const Message&)>;
  // Asked while a wait runs the event loop; true ends the wait at once.
  using AbandonTest = std::function<bool()>;

  explicit MessageChannel(UniqueFd end, QObject* parent = nullptr);
  ~MessageChannel() override;

  void SetHandler(Handler handler) { handler_ = std::move(handler); }

  void SetWaitHandlesEvents(bool on) { waitHandlesEvents_ = on; }

  // `abandon` counts only while waits handle events. An answer that comes after the wait
  // was abandoned is dropped.
  SendResult Send(const Message& message, std::chrono::milliseconds timeout, const AbandonTest& abandon = {});
  bool Post(const Message& message);

  // Stand-in for a program's "idle after start-up" state: the starting program reports it
  // once it has finished its start-up, and its parent waits for that report.
  bool ReportIdle();
  bool WaitForIdle(std::chrono::milliseconds timeout, const AbandonTest& abandon = {});

  // True while the handler runs for a sent message (the peer waits for its answer), false
  // for a posted one.
  bool InSend() const { return inSend_; }

  bool IsConnected() const { return fd_.Valid(); }
  // Ends the channel; the peer sees it as gone.
  void Close();

 signals:
  void Disconnected();

 private:
  using Clock = std::chrono::steady_clock;

  bool WaitUntil(const std::function<bool()>& done, Clock::time_point deadline, const AbandonTest& abandon);
  void PollUntil(const std::function<bool()>& done, Clock::time_point deadline);
  void RunEventsUntil(const std::function<bool()>& done, Clock::time_point deadline, const AbandonTest& abandon);
  void Pump();
  void HandleFrame(Frame frame);
  void DeliverPosted();
  std::int64_t Dispatch(const Message& message, bool sent);
  void ScheduleDelivery();
  bool Write(const Frame& frame, Clock::time_point deadline);
  void Lose();
  void DropNotifier();

  UniqueFd fd_;
  QSocketNotifier* notifier_ = nullptr;  // child of this channel
  FrameDecoder decoder_;
  Handler handler_;
  std::deque<Message> posted_;
  std::vector<std::uint32_t> awaited_;
  std::vector<std::pair<std::uint32_t, std::int64_t>> replies_;
  std::uint32_t nextSerial_ = 1;
  int waiting_ = 0;
  bool idleReported_ = false;
  bool deliveryScheduled_ = false;
  bool inSend_ = false;
  bool waitHandlesEvents_ = false;
};

}  // namespace platform
