/*
 * Provides bounds-checked little-endian reads over a byte span and little-endian appends to a
 * vector. Every read goes through Bytes, so a read out of range yields 0 and clears ok.
 */
#include "platform/resources/le_bytes.h"

namespace {

std::uint64_t ReadLe(LeReader& reader, std::size_t at, std::size_t width) {
  const auto bytes = reader.Bytes(at, width);
  std::uint64_t value = 0;
  // Builds the value from the last byte down: the bytes 34 12 give 0x1234. An empty span leaves 0.
  for (std::size_t i = bytes.size(); i > 0; --i) value = (value << 8) | bytes[i - 1];
  return value;
}

}  // namespace

std::uint8_t LeReader::U8(std::size_t at) { return static_cast<std::uint8_t>(ReadLe(*this, at, 1)); }
std::uint16_t LeReader::U16(std::size_t at) { return static_cast<std::uint16_t>(ReadLe(*this, at, 2)); }
std::uint32_t LeReader::U32(std::size_t at) { return static_cast<std::uint32_t>(ReadLe(*this, at, 4)); }
std::uint64_t LeReader::U64(std::size_t at) { return ReadLe(*this, at, 8); }

std::span<const std::uint8_t> LeReader::Bytes(std::size_t at, std::size_t size) {
  // The check subtracts instead of adding, so that a huge at plus size cannot wrap around.
  if (at > data.size() || size > data.size() - at) {
    ok = false;
    return {};
  }
  return data.subspan(at, size);
}

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  // Writes the low byte first: 0x12345678 becomes 78 56 34 12.
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}
