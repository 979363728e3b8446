#include "pdfreader/pdf_ascii85.h"

#include <istream>
#include <ostream>
#include <sstream>

namespace pdfreader {
namespace {

void AppendGroup(std::string& out, std::string_view group, std::size_t keep) {
  std::uint64_t value = 0;
  for (char c : group) value = value * 85 + static_cast<std::uint64_t>(static_cast<unsigned char>(c) - 33);
  if (value > 0xFFFFFFFFull) value = 0;
  const unsigned char bytes[4] = {static_cast<unsigned char>(value >> 24), static_cast<unsigned char>(value >> 16),
                                  static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)};
  out.append(reinterpret_cast<const char*>(bytes), keep);
}

} // namespace

std::string DecodeASCII85(std::string_view text, std::uint64_t limit) {
  std::string kept;
  kept.reserve(text.size());
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == 'z') kept += "!!!!!";
    else if ((c >= '!' && c <= 'u') || c == '~') kept += ch;
  }
  if (kept.size() < 2 || kept.compare(kept.size() - 2, 2, "~>") != 0) return {};
  kept.resize(kept.size() - 2);
  const std::size_t groups = kept.size() / 5;
  const std::size_t rest = kept.size() % 5;
  const std::uint64_t size = groups * 4ull + (rest > 1 ? rest - 1 : 0);
  if (size > limit) throw EPDFLimitError("ASCII85 output exceeds the limit");
  std::string out;
  out.reserve(static_cast<std::size_t>(size));
  for (std::size_t g = 0; g < groups; ++g) AppendGroup(out, std::string_view(kept).substr(g * 5, 5), 4);
  if (rest > 1) {
    std::string last = kept.substr(groups * 5);
    last.append(5 - rest, 'u');
    AppendGroup(out, last, rest - 1);
  }
  return out;
}

void EncodeASCII85Stream(std::istream& input, std::ostream& output) {
  input.clear();
  input.seekg(0);
  std::string line;
  char buf[4];
  for (;;) {
    input.read(buf, 4);
    const std::size_t k = static_cast<std::size_t>(input.gcount());
    if (k == 0) break;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
      value = (value << 8) | (i < k ? static_cast<unsigned char>(buf[i]) : 0u);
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
    if (line.size() > 70) {
      line += "\r\n";
      output << line;
      line.clear();
    }
    if (k < 4) break;
  }
  line += "~>";
  output << line;
}

std::string EncodeASCII85(std::string_view bytes) {
  std::istringstream input{std::string(bytes)};
  std::ostringstream output;
  EncodeASCII85Stream(input, output);
  return output.str();
}

} // namespace pdfreader
