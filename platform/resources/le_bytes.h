#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Little-endian access to bytes that came from a file. A read past the end yields 0 and
// clears `ok`, so a parser reads a whole record and checks once.
struct LeReader {
  std::span<const std::uint8_t> data;
  bool ok = true;

  std::uint8_t U8(std::size_t at);
  std::uint16_t U16(std::size_t at);
  std::uint32_t U32(std::size_t at);
  std::uint64_t U64(std::size_t at);
  // The `size` bytes at `at`; empty (and ok cleared) when they do not all lie inside.
  std::span<const std::uint8_t> Bytes(std::size_t at, std::size_t size);
};

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t value);
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value);
