/*
 * Turns frames into length-prefixed little-endian records and cuts a received byte stream back
 * into them. Each record is a 4-byte body length, then a fixed 33-byte header (kind, serial, id,
 * two parameters, data code), then the data block. EncodeFrame writes that layout and
 * FrameDecoder::Next reads the fields in the same order, so the two must change together. Feed
 * appends bytes to a buffer; Next consumes records from start_ and returns nothing until a whole
 * one is there.
 */
#include "platform/messages/frame_codec.h"

#include <QtEndian>

namespace platform {

namespace {

// kind, serial, id, wParam, lParam, data code
constexpr qsizetype kFixedBody = 1 + 4 + 4 + 8 + 8 + 8;
constexpr qsizetype kLengthField = 4;

template <typename T>
void Append(QByteArray& out, T value) {
  char bytes[sizeof(T)];
  qToLittleEndian(value, bytes);
  out.append(bytes, sizeof(T));
}

template <typename T>
T Take(const char*& at) {
  const T value = qFromLittleEndian<T>(at);
  at += sizeof(T);
  return value;
}

bool KnownKind(std::uint8_t kind) {
  return kind >= static_cast<std::uint8_t>(FrameKind::Send) && kind <= static_cast<std::uint8_t>(FrameKind::Idle);
}

}  // namespace

QByteArray EncodeFrame(const Frame& frame) {
  QByteArray out;
  const qsizetype body = kFixedBody + frame.Msg.Data.size();
  out.reserve(kLengthField + body);
  Append<std::uint32_t>(out, static_cast<std::uint32_t>(body));
  Append<std::uint8_t>(out, static_cast<std::uint8_t>(frame.Kind));
  Append<std::uint32_t>(out, frame.Serial);
  Append<std::uint32_t>(out, frame.Msg.Id);
  Append<std::uint64_t>(out, frame.Msg.WParam);
  Append<std::int64_t>(out, frame.Msg.LParam);
  Append<std::uint64_t>(out, frame.Msg.DataCode);
  out.append(frame.Msg.Data);
  return out;
}

void FrameDecoder::Feed(const char* bytes, qsizetype size) {
  if (failed_) return;
  // Drop what was consumed before growing, so a long-lived channel does not accumulate.
  if (start_ > 0) {
    buffer_.remove(0, start_);
    start_ = 0;
  }
  buffer_.append(bytes, size);
}

std::optional<Frame> FrameDecoder::Next() {
  if (failed_) return std::nullopt;
  const qsizetype available = buffer_.size() - start_;
  if (available < kLengthField) return std::nullopt;
  const char* at = buffer_.constData() + start_;
  const std::uint32_t body = Take<std::uint32_t>(at);
  // The length is checked before the rest of the record is waited for, so a broken peer cannot
  // make the decoder buffer up to 4 GiB waiting for a body that never fits.
  if (body < kFixedBody || body > kFixedBody + kMaxFrameData) {
    failed_ = true;
    return std::nullopt;
  }
  // An incomplete record leaves start_ alone, so the next call reads it again from its length
  // field.
  if (available < kLengthField + static_cast<qsizetype>(body)) return std::nullopt;

  const std::uint8_t kind = Take<std::uint8_t>(at);
  if (!KnownKind(kind)) {
    failed_ = true;
    return std::nullopt;
  }
  Frame frame;
  frame.Kind = static_cast<FrameKind>(kind);
  frame.Serial = Take<std::uint32_t>(at);
  frame.Msg.Id = Take<std::uint32_t>(at);
  frame.Msg.WParam = Take<std::uint64_t>(at);
  frame.Msg.LParam = Take<std::int64_t>(at);
  frame.Msg.DataCode = Take<std::uint64_t>(at);
  // The data block is whatever the body holds beyond the 33 header bytes: a 40-byte body carries 7
  // data bytes.
  frame.Msg.Data = QByteArray(at, body - kFixedBody);
  start_ += kLengthField + body;
  return frame;
}

}  // namespace platform
