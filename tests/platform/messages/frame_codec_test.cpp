/*
 * Tests EncodeFrame and the incremental FrameDecoder. Frames encoded back to back and fed in
 * pieces of any size must decode to the same frames in the same order. A corrupt kind or length
 * must put the decoder into a failed state that later valid input does not clear.
 */
#include "platform/messages/frame_codec.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace platform {
namespace {

std::vector<Frame> SampleFrames() {
  // The size 13 is passed explicitly so that the trailing NUL stays part of the data.
  Frame send{FrameKind::Send, 7, {74, 0, 0, 6, QByteArray("/tmp/a b.pdf\0", 13)}};
  Frame post{FrameKind::Post, 0, {3246, 0, 0, 0, {}}};
  Frame reply{FrameKind::Reply,
              std::numeric_limits<std::uint32_t>::max(),
              {0, 0, std::numeric_limits<std::int64_t>::min(), 0, {}}};
  Frame idle{FrameKind::Idle, 0, {}};
  // Every field is at its extreme, and the data is exactly kMaxFrameData long, the largest payload
  // allowed.
  Frame big{FrameKind::Send,
            1,
            {3236, std::numeric_limits<std::uint64_t>::max(), -1, std::numeric_limits<std::uint64_t>::max(),
             QByteArray(kMaxFrameData, 'x')}};
  return {send, post, reply, idle, big};
}

void ExpectSame(const Frame& a, const Frame& b) {
  EXPECT_EQ(a.Kind, b.Kind);
  EXPECT_EQ(a.Serial, b.Serial);
  EXPECT_EQ(a.Msg.Id, b.Msg.Id);
  EXPECT_EQ(a.Msg.WParam, b.Msg.WParam);
  EXPECT_EQ(a.Msg.LParam, b.Msg.LParam);
  EXPECT_EQ(a.Msg.DataCode, b.Msg.DataCode);
  EXPECT_EQ(a.Msg.Data, b.Msg.Data);
}

// A stream read in arbitrary pieces gives back the same frames, in order.
TEST(FrameCodec, FramesSurviveAnyCutOfTheStream) {
  const std::vector<Frame> frames = SampleFrames();
  QByteArray stream;
  for (const Frame& frame : frames) stream += EncodeFrame(frame);

  // Piece sizes of 1 and 3 cut through fields, 4096 spans several frames, and the full size feeds
  // the whole stream at once.
  for (const qsizetype piece : {qsizetype(1), qsizetype(3), qsizetype(4096), stream.size()}) {
    SCOPED_TRACE(piece);
    FrameDecoder decoder;
    std::vector<Frame> decoded;
    for (qsizetype at = 0; at < stream.size(); at += piece) {
      // The last piece may be shorter than the others, hence the min.
      decoder.Feed(stream.constData() + at, std::min(piece, stream.size() - at));
      while (std::optional<Frame> frame = decoder.Next()) decoded.push_back(*frame);
    }
    EXPECT_FALSE(decoder.Failed());
    ASSERT_EQ(decoded.size(), frames.size());
    for (size_t i = 0; i < frames.size(); ++i) ExpectSame(decoded[i], frames[i]);
  }
}

// A stream that has lost its framing is refused for good instead of being read as garbage
// messages or making the reader wait for gigabytes.
TEST(FrameCodec, BrokenFramingFailsForGood) {
  struct Case {
    const char* name;
    QByteArray bytes;
  };
  QByteArray unknownKind = EncodeFrame(Frame{FrameKind::Post, 0, {1, 0, 0, 0, {}}});
  // The case names tie byte 4 to the kind and byte 3 to the top byte of the length.
  unknownKind[4] = 9;
  QByteArray tooLong = EncodeFrame(Frame{FrameKind::Post, 0, {1, 0, 0, 0, {}}});
  tooLong[3] = 0x7f;
  // These hand-written bytes make up the case named "too short".
  QByteArray tooShort("\x05\x00\x00\x00\x02\x00\x00\x00\x00", 9);
  for (const Case& c : {Case{"unknown kind", unknownKind}, Case{"too long", tooLong}, Case{"too short", tooShort}}) {
    SCOPED_TRACE(c.name);
    FrameDecoder decoder;
    decoder.Feed(c.bytes.constData(), c.bytes.size());
    EXPECT_FALSE(decoder.Next().has_value());
    EXPECT_TRUE(decoder.Failed());
    // A valid Idle frame fed after the failure must still yield nothing.
    const QByteArray good = EncodeFrame(Frame{FrameKind::Idle, 0, {}});
    decoder.Feed(good.constData(), good.size());
    EXPECT_FALSE(decoder.Next().has_value());
  }
}

}  // namespace
}  // namespace platform
