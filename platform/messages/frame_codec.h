#pragma once

#include "platform/messages/message.h"

#include <QByteArray>

#include <cstdint>
#include <optional>

namespace platform {

enum class FrameKind : std::uint8_t {
  Send = 1,   // the sender waits for a Reply with the same serial
  Post = 2,   // queued, never answered
  Reply = 3,  // answers the Send of the same serial; LParam holds the answer
  Idle = 4,   // the peer finished starting up and waits for input
};

struct Frame {
  FrameKind Kind = FrameKind::Post;
  std::uint32_t Serial = 0;
  Message Msg;
};

// Largest copy-data block a frame may carry; more than any path or parameter needs, small
// enough that a broken peer cannot make the other side hold much memory.
inline constexpr int kMaxFrameData = 1 << 20;

QByteArray EncodeFrame(const Frame& frame);

// Cuts the byte stream of a channel into frames. Once it meets a frame it cannot accept
// (unknown kind, impossible length) it stays failed: the stream has lost its framing.
class FrameDecoder {
 public:
  void Feed(const char* bytes, qsizetype size);
  std::optional<Frame> Next();
  bool Failed() const { return failed_; }

 private:
  QByteArray buffer_;
  qsizetype start_ = 0;
  bool failed_ = false;
};

}  // namespace platform
