#pragma once

#include <cstdint>

namespace lc::audio::wav {

// The parts of a RIFF WAVE file that the writer and the reader agree on.
inline constexpr std::uint16_t kFormatPcm = 1;
inline constexpr std::uint16_t kFormatExtensible = 0xFFFE;
inline constexpr std::uint32_t kHeaderBytes = 44;  // RIFF, fmt and data headers of a PCM file
// The RIFF size field counts everything after itself, so the data may not pass this.
inline constexpr std::uint64_t kMaxDataBytes = 0xFFFFFFFFull - (kHeaderBytes - 8);

}  // namespace lc::audio::wav
