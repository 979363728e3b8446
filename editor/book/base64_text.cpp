/*
 * Encodes and decodes Base64 through QIODevice streams in fixed blocks, with text wrappers over
 * in-memory buffers. Encoding reads 45 bytes at a time. Decoding reads 88 characters and decodes
 * whole groups of four through a lookup table over '+'..'z'. Both stream functions rewind the
 * output, and the wrappers rely on that when they read it all back.
 */
#include "editor/book/base64_text.h"

#include <QBuffer>
#include <QIODevice>

namespace lc {

namespace {

// 45 is a multiple of 3, so only the last, shorter block can carry "=" padding.
constexpr qint64 kEncodeBlock = 45;
// 88 is a multiple of 4, so no group straddles two blocks.
constexpr qint64 kDecodeBlock = 88;

constexpr std::array<std::uint8_t, kBase64Last - kBase64First + 1> MakeDecodeTable() {
  std::array<std::uint8_t, kBase64Last - kBase64First + 1> table{};
  const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  // Indexes are offsets from kBase64First; the value-initialised table is what gives other
  // in-range characters 0.
  for (int value = 0; value < 64; ++value) table[std::size_t(alphabet[value] - kBase64First)] = std::uint8_t(value);
  table[std::size_t('-' - kBase64First)] = 62;
  table[std::size_t('_' - kBase64First)] = 63;
  return table;
}

bool InDecoderRange(char c) { return c >= kBase64First && c <= kBase64Last; }

// Only called after InDecoderRange, which keeps the index inside the table.
std::uint32_t Sextet(char c) { return kBase64DecodeTable[std::size_t(c - kBase64First)]; }

// Decodes the groups of one block up to the first group with a character outside the
// decoder's range.
void DecodeBlock(const QByteArray& block, QByteArray& out) {
  for (qsizetype at = 0; at + 4 <= block.size(); at += 4) {
    const char* g = block.constData() + at;
    if (!InDecoderRange(g[0]) || !InDecoderRange(g[1]) || !InDecoderRange(g[2]) || !InDecoderRange(g[3])) return;
    // Example: "TWFu" packs 19, 22, 5 and 46 into 0x4D616E and appends 'M', 'a', 'n'.
    const std::uint32_t bits = Sextet(g[0]) << 18 | Sextet(g[1]) << 12 | Sextet(g[2]) << 6 | Sextet(g[3]);
    out.append(char(bits >> 16));
    // "=" lies in range and decodes as 0, so the bits are valid; padding only decides how many
    // bytes are kept.
    if (g[2] == '=') continue;
    out.append(char(bits >> 8 & 0xFF));
    if (g[3] == '=') continue;
    out.append(char(bits & 0xFF));
  }
}

}  // namespace

const std::array<std::uint8_t, kBase64Last - kBase64First + 1> kBase64DecodeTable = MakeDecodeTable();

void Base64EncodeStream(QIODevice& input, QIODevice& output) {
  for (;;) {
    const QByteArray block = input.read(kEncodeBlock);
    // An empty read ends the loop; a short block is the last, so no further read is tried.
    if (block.isEmpty()) break;
    output.write(block.toBase64());
    if (block.size() < kEncodeBlock) break;
  }
  output.seek(0);
}

void Base64DecodeStream(QIODevice& input, QIODevice& output) {
  for (;;) {
    const QByteArray block = input.read(kDecodeBlock);
    QByteArray bytes;
    DecodeBlock(block, bytes);
    output.write(bytes);
    // Even a short or empty block is decoded and written before the loop ends.
    if (block.size() < kDecodeBlock) break;
  }
  output.seek(0);
}

QString Base64EncodeToText(const QByteArray& bytes) {
  // QBuffer needs a non-const QByteArray pointer, hence the local copy.
  QByteArray in = bytes;
  QBuffer input(&in);
  input.open(QIODevice::ReadOnly);
  QBuffer output;
  output.open(QIODevice::ReadWrite);
  Base64EncodeStream(input, output);
  // Base64 output is ASCII, so the Latin-1 conversion is exact.
  return QString::fromLatin1(output.readAll());
}

QByteArray Base64DecodeText(const QString& text) {
  // Anything beyond ASCII must stay outside the decoder's range, so it becomes a
  // control character rather than Latin-1's '?', which the decoder would take.
  QByteArray in;
  in.reserve(text.size());
  for (const QChar c : text) in.append(c.unicode() < 0x80 ? char(c.unicode()) : '\x01');
  QBuffer input(&in);
  input.open(QIODevice::ReadOnly);
  QBuffer output;
  output.open(QIODevice::ReadWrite);
  Base64DecodeStream(input, output);
  return output.readAll();
}

}  // namespace lc
