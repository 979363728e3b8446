#pragma once

#include <cerrno>
#include <cstdint>

// What the editor and the page renderer say to each other. Both sides build against this one
// header, so the numbers cannot drift apart.
namespace renderer_protocol {

inline constexpr char kRendererFileName[] = "DOVAzUrodoDuvidivov.dat";

// Message numbers.
inline constexpr std::uint32_t kCopyData = 74;       // one text: code in DataCode, NUL-terminated bytes
inline constexpr std::uint32_t kStartJob = 3235;     // after the four job parameters
inline constexpr std::uint32_t kRenderPage = 3236;   // wParam: page number, 1-based; answer below
inline constexpr std::uint32_t kPageCount = 3237;    // after the start: answer, the pages it can draw (0: untold)
inline constexpr std::uint32_t kEndJob = 3238;       // after the last page or on cancel
inline constexpr std::uint32_t kNoticeFirst = 3239;  // 3239..3242: renderer's notices, no effect
inline constexpr std::uint32_t kNoticeLast = 3242;
inline constexpr std::uint32_t kProcessorState = 3245;  // wParam low byte: state; lParam: renderer id
inline constexpr std::uint32_t kQuit = 3246;            // posted

inline constexpr std::uint8_t kStateReady = 3;

// Answers to a page request: the picture is written; the page could not be drawn; or, below 0,
// the page was drawn but its picture could not be written, the answer being minus the system's
// error number (errno) of the failed write, so that a full disk is told as what it is.
inline constexpr std::int64_t kPageWritten = 1;
inline constexpr std::int64_t kPageNotDrawn = 0;
inline constexpr std::int64_t PageNotWritten(int systemError) {
  return -static_cast<std::int64_t>(systemError > 0 ? systemError : EIO);
}

// Codes of the job parameters.
inline constexpr std::uint8_t kPdfPath = 6;
inline constexpr std::uint8_t kOutputFolder = 7;
inline constexpr std::uint8_t kResolution = 8;  // dots per inch
inline constexpr std::uint8_t kSmoothing = 9;   // 1: anti-aliased text and line art, 0: none

}  // namespace renderer_protocol
