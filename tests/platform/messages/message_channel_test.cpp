#include "platform/messages/message_channel.h"

#include "platform/messages/channel_pair.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {
namespace {

using namespace std::chrono_literals;
using Status = MessageChannel::SendStatus;

Message Msg(std::uint32_t id, std::uint64_t wParam = 0) {
  Message m;
  m.Id = id;
  m.WParam = wParam;
  return m;
}

// The other program, played by a thread with its own event loop and its own channel end.
class Peer : public QThread {
 public:
  using Setup = std::function<void(MessageChannel&)>;
  Peer(UniqueFd end, Setup setup) : end_(std::move(end)), setup_(std::move(setup)) {}
  ~Peer() override {
    quit();
    wait();
  }

 protected:
  void run() override {
    MessageChannel channel(std::move(end_));
    QObject::connect(&channel, &MessageChannel::Disconnected, [this] { quit(); });
    setup_(channel);
    exec();
  }

 private:
  UniqueFd end_;
  Setup setup_;
};

class MessageChannelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ChannelPair pair;
    QString error;
    ASSERT_TRUE(MakeChannelPair(pair, error)) << error.toStdString();
    own_ = std::make_unique<MessageChannel>(std::move(pair.Own));
    peerEnd_ = std::move(pair.Child);
    // The peer end is non-blocking like ours, as an adopted end would be.
    own_->SetHandler([this](const Message& m) {
      std::lock_guard lock(mutex_);
      seen_.push_back(m.Id);
      delivery_.push_back(own_->InSend() ? "sent" : "posted");
      return std::int64_t(100);
    });
  }

  void StartPeer(Peer::Setup setup) {
    QString error;
    UniqueFd end = AdoptInheritedChannel(EndpointText(peerEnd_), error);
    ASSERT_TRUE(end.Valid()) << error.toStdString();
    peerEnd_.Release();
    peer_ = std::make_unique<Peer>(std::move(end), std::move(setup));
    peer_->start();
  }

  std::vector<std::uint32_t> Seen() {
    std::lock_guard lock(mutex_);
    return seen_;
  }

  // Lets our event loop hand over what was posted to us, until `count` messages were seen.
  void ProcessUntilSeen(size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (Seen().size() < count && std::chrono::steady_clock::now() < deadline)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }

  std::unique_ptr<MessageChannel> own_;
  UniqueFd peerEnd_;
  std::unique_ptr<Peer> peer_;
  std::mutex mutex_;
  std::vector<std::uint32_t> seen_;
  std::vector<std::string> delivery_;
};

TEST_F(MessageChannelTest, SendReturnsThePeersAnswer) {
  StartPeer([](MessageChannel& c) { c.SetHandler([](const Message& m) { return std::int64_t(m.WParam * 2); }); });
  const auto result = own_->Send(Msg(1, 21), 10s);
  EXPECT_EQ(result.Status, Status::Answered);
  EXPECT_EQ(result.Answer, 42);
}

// Both sides sending to each other at once must not lock up: the waiting side handles what
// the peer sends while it waits.
TEST_F(MessageChannelTest, WaitingSideHandlesMessagesSentToIt) {
  StartPeer([](MessageChannel& c) {
    c.SetHandler([&c](const Message& m) -> std::int64_t {
      if (m.Id != 1) return 0;
      const auto inner = c.Send(Msg(2), 10s);
      return inner.Status == Status::Answered ? inner.Answer + 1 : -1;
    });
  });
  const auto result = own_->Send(Msg(1), 10s);
  EXPECT_EQ(result.Status, Status::Answered);
  EXPECT_EQ(result.Answer, 101);
  EXPECT_EQ(Seen(), std::vector<std::uint32_t>{2});
}

// Posted messages wait for the event loop and keep their order; they never run in the
// middle of a Send.
TEST_F(MessageChannelTest, PostedMessagesAreQueuedUntilTheEventLoop) {
  StartPeer([](MessageChannel& c) {
    c.SetHandler([&c](const Message& m) -> std::int64_t {
      if (m.Id == 1) {
        c.Post(Msg(3));
        c.Post(Msg(4));
        c.Send(Msg(5), 10s);
      }
      return 0;
    });
  });
  EXPECT_EQ(own_->Send(Msg(1), 10s).Status, Status::Answered);
  EXPECT_EQ(Seen(), std::vector<std::uint32_t>{5});
  ProcessUntilSeen(3);
  EXPECT_EQ(Seen(), (std::vector<std::uint32_t>{5, 3, 4}));
  EXPECT_EQ(delivery_, (std::vector<std::string>{"sent", "posted", "posted"}));
}

TEST_F(MessageChannelTest, GonePeerMakesSendAndPostReturnAtOnce) {
  StartPeer([](MessageChannel& c) {
    c.SetHandler([&c](const Message& m) -> std::int64_t {
      if (m.Id == 9) c.Close();
      return 0;
    });
  });
  // A long limit: the send must end because the peer is gone, not because time ran out.
  const auto result = own_->Send(Msg(9), 600s);
  EXPECT_EQ(result.Status, Status::PeerGone);
  EXPECT_FALSE(own_->IsConnected());
  EXPECT_FALSE(own_->Post(Msg(1)));
  EXPECT_EQ(own_->Send(Msg(1), 600s).Status, Status::PeerGone);
}

// A late answer to a send that gave up must not be taken for the answer to the next one.
TEST_F(MessageChannelTest, LateAnswerIsNotMistakenForTheNextOne) {
  std::atomic<bool> release{false};
  StartPeer([&release](MessageChannel& c) {
    c.SetHandler([&release](const Message& m) -> std::int64_t {
      if (m.Id == 5) {
        while (!release) std::this_thread::sleep_for(5ms);
        return 555;
      }
      return std::int64_t(m.WParam * 2);
    });
  });
  EXPECT_EQ(own_->Send(Msg(5), 100ms).Status, Status::TimedOut);
  EXPECT_TRUE(own_->IsConnected());
  release = true;
  const auto result = own_->Send(Msg(1, 21), 10s);
  EXPECT_EQ(result.Status, Status::Answered);
  EXPECT_EQ(result.Answer, 42);
}

// The start-up handshake: a message sent before the idle report has been handled when the
// wait for idle ends; a peer that goes without reporting idle ends the wait.
TEST_F(MessageChannelTest, WaitForIdleHandlesTheReportSentBeforeIt) {
  StartPeer([](MessageChannel& c) {
    c.Send(Msg(3245, 3), 10s);
    c.ReportIdle();
  });
  EXPECT_TRUE(own_->WaitForIdle(10s));
  EXPECT_EQ(Seen(), std::vector<std::uint32_t>{3245});
}

TEST_F(MessageChannelTest, WaitForIdleEndsWhenThePeerGoes) {
  StartPeer([](MessageChannel& c) { c.Close(); });
  EXPECT_FALSE(own_->WaitForIdle(600s));
}

// A window's channel: while it waits, the thread's events go on (here a timer that stands for
// repainting and the user's clicks), messages the peer sends are still handled, posted ones
// still wait for the end of the send, and the wait ends at once when it is to be abandoned.
TEST_F(MessageChannelTest, AWaitThatHandlesEventsKeepsTheThreadGoing) {
  std::atomic<bool> release{false};
  StartPeer([&release](MessageChannel& c) {
    c.SetHandler([&](const Message& m) -> std::int64_t {
      if (m.Id == 1) {
        c.Post(Msg(3));
        c.Send(Msg(4), 10s);
        while (!release) std::this_thread::sleep_for(5ms);
        return 111;
      }
      return std::int64_t(m.WParam * 2);
    });
  });
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
  timer.start(10);

  own_->SetWaitHandlesEvents(true);
  const auto abandoned = own_->Send(Msg(1), 600s, [&ticks] { return ticks >= 5; });
  EXPECT_EQ(abandoned.Status, Status::Abandoned);
  EXPECT_GE(ticks, 5);
  EXPECT_EQ(Seen(), std::vector<std::uint32_t>{4});
  EXPECT_EQ(delivery_, std::vector<std::string>{"sent"});
  EXPECT_TRUE(own_->IsConnected());

  release = true;
  const auto answered = own_->Send(Msg(2, 21), 10s, [] { return false; });
  EXPECT_EQ(answered.Status, Status::Answered);
  EXPECT_EQ(answered.Answer, 42);
  ProcessUntilSeen(2);
  EXPECT_EQ(Seen(), (std::vector<std::uint32_t>{4, 3}));

  // The time limit still holds while events are handled.
  release = false;
  EXPECT_EQ(own_->Send(Msg(1), 100ms).Status, Status::TimedOut);
  release = true;
}

}  // namespace
}  // namespace platform
