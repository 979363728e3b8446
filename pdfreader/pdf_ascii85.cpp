/*
 * Decodes and encodes ASCII85, which packs four bytes into five characters from '!' to 'u'.
 * DecodeASCII85 first checks for the "~>" end and measures the output against the limit, then
 * decodes the text in five-character groups through AppendGroup. EncodeASCII85Stream reads the
 * whole stream in four-byte blocks and writes broken lines, using 'z' for zero blocks.
 * EncodeASCII85 runs it over string streams.
 */
#include "pdfreader/pdf_ascii85.h"

#include <istream>
#include <ostream>
#include <sstream>

namespace pdfreader {
namespace {

// Reads the group as a base-85 number, first character most significant, and appends its top keep
// bytes; a value past 32 bits gives zero bytes.
void AppendGroup(std::string& out, std::string_view group, std::size_t keep) {
  std::uint64_t value = 0;
  for (char c : group) value = value * 85 + static_cast<std::uint64_t>(static_cast<unsigned char>(c) - 33);
  if (value > 0xFFFFFFFFull) value = 0;
  const unsigned char bytes[4] = {static_cast<unsigned char>(value >> 24), static_cast<unsigned char>(value >> 16),
                                  static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)};
  out.append(reinterpret_cast<const char*>(bytes), keep);
}

}  // namespace

std::string DecodeASCII85(std::string_view text, std::uint64_t limit) {
  // The kept characters are counted first and decoded straight from the text afterwards, so no
  // buffer ever holds more than the output, and the output is measured before it is made.
  auto kept = [](unsigned char c) { return (c >= '!' && c <= 'u') || c == '~'; };
  std::uint64_t keptCount = 0;
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    // A 'z' counts as the five characters it expands to, so the size below is exact.
    keptCount += c == 'z' ? 5 : kept(c) ? 1 : 0;
  }
  // The last two kept characters must be "~>" ("z" stands for "!!!!!", never for them).
  std::size_t end = text.size();
  int tail = 0;
  // Walks back over ignored bytes such as white space until two kept characters are found; a 'z'
  // there means the end marker is missing.
  while (end > 0 && tail < 2) {
    const auto c = static_cast<unsigned char>(text[end - 1]);
    if (c == 'z') return {};
    if (kept(c)) {
      if (c != (tail == 0 ? '>' : '~')) return {};
      ++tail;
    }
    --end;
  }
  if (tail < 2) return {};
  // The "~>" marker yields no bytes, so it leaves the count.
  keptCount -= 2;
  const std::uint64_t groups = keptCount / 5;
  const std::uint64_t rest = keptCount % 5;
  // For example, 12 kept characters are two full groups (8 bytes) plus 2 left over (1 byte),
  // giving 9. A single leftover character gives nothing.
  const std::uint64_t size = groups * 4ull + (rest > 1 ? rest - 1 : 0);
  // Raised before any memory is reserved, so an oversized text never allocates its output.
  if (size > limit) throw EPDFLimitError("ASCII85 output exceeds the limit");
  std::string out;
  out.reserve(static_cast<std::size_t>(size));
  char group[5];
  std::size_t filled = 0;
  auto put = [&](char c) {
    group[filled++] = c;
    if (filled == 5) {
      AppendGroup(out, std::string_view(group, 5), 4);
      filled = 0;
    }
  };
  // Stops at end, so the two marker characters are never fed to a group.
  for (std::size_t i = 0; i < end; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == 'z') {
      for (int k = 0; k < 5; ++k) put('!');
    } else if (kept(c)) {
      put(static_cast<char>(c));
    }
  }
  // A last partial group of k characters is padded with 'u', the highest digit, and keeps k-1
  // bytes: 3 characters give 2 bytes.
  if (filled > 1) {
    const std::size_t k = filled;
    while (filled < 5) group[filled++] = 'u';
    AppendGroup(out, std::string_view(group, 5), k - 1);
  }
  return out;
}

void EncodeASCII85Stream(std::istream& input, std::ostream& output) {
  // Clears any end-of-file state and rewinds, so the whole stream is encoded even if it was read
  // before.
  input.clear();
  input.seekg(0);
  std::string line;
  char buf[4];
  for (;;) {
    input.read(buf, 4);
    const std::size_t k = static_cast<std::size_t>(input.gcount());
    if (k == 0) break;
    std::uint32_t value = 0;
    // A short last block is padded with zero bytes; only its k+1 leading characters are written.
    for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | (i < k ? static_cast<unsigned char>(buf[i]) : 0u);
    // Only a full block of zeros becomes 'z'; a shorter zero block is written as digits.
    if (k == 4 && value == 0) {
      line += 'z';
    } else {
      char digits[5];
      for (int i = 4; i >= 0; --i) {
        digits[i] = static_cast<char>('!' + value % 85);
        value /= 85;
      }
      line.append(digits, k + 1);
    }
    // A line is ended with CR LF once it passes 70 characters, so lines stay near that width.
    if (line.size() > 70) {
      line += "\r\n";
      output << line;
      line.clear();
    }
    if (k < 4) break;
  }
  // The end marker goes on the last line, even when no byte was read.
  line += "~>";
  output << line;
}

std::string EncodeASCII85(std::string_view bytes) {
  std::istringstream input{std::string(bytes)};
  std::ostringstream output;
  EncodeASCII85Stream(input, output);
  return output.str();
}

}  // namespace pdfreader
