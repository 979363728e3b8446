#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

class QIODevice;

namespace lc {

// Base64 as the project file stores page descriptions: the standard alphabet with "="
// padding, one unbroken line.

// Reads the input to its end in blocks of 45 bytes and writes 60 characters for each
// full block; an empty input writes nothing. The output is rewound to its start.
void Base64EncodeStream(QIODevice& input, QIODevice& output);

// Reads the input in blocks of 88 characters and decodes each block in groups of four.
// A group with a character outside "+" .. "z" ends its block; decoding goes on with the
// next block only after a full one, so text after a line break in the first 88
// characters is ignored. "=" third in a group gives one byte, fourth two; a trailing
// group of fewer than four characters is ignored. The output is rewound to its start.
void Base64DecodeStream(QIODevice& input, QIODevice& output);

QString Base64EncodeToText(const QByteArray& bytes);
QByteArray Base64DecodeText(const QString& text);

// First and last character the decoder accepts, and the value it gives each of them.
// Characters in that range that are no Base64 letter count as "A" (0), except "-" and
// "_", which count as "+" and "/" so that the URL-safe alphabet decodes too.
constexpr char kBase64First = '+';
constexpr char kBase64Last = 'z';
extern const std::array<std::uint8_t, kBase64Last - kBase64First + 1> kBase64DecodeTable;

}  // namespace lc
