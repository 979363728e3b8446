/*
 * Turns one parameter text from the editor into a field of JobParameters, storing a number only
 * when it parses and lies in its range.
 */
#include "renderer/job_parameters.h"

#include "common/protocol/renderer_protocol.h"

namespace rp = renderer_protocol;

namespace {

// A resolution beyond this makes pictures no book page needs; it is refused, not rendered.
constexpr int kMaxResolution = 1200;

// Writes `value` only on success: with low 1 and high 1200, "1300" or "12x" fails and the old
// resolution stays.
bool ParseNumber(const QString& text, int low, int high, int& value) {
  bool ok = false;
  const int number = text.toInt(&ok, 10);
  if (!ok || number < low || number > high) return false;
  value = number;
  return true;
}

}  // namespace

bool ApplyJobParameter(JobParameters& parameters, std::uint64_t code, const QByteArray& text) {
  // Only the text before the first NUL counts; without one, the whole array is read.
  const qsizetype end = text.indexOf('\0');
  const QString value = QString::fromUtf8(end < 0 ? text : text.left(end));
  switch (code) {
    case rp::kPdfPath:
      parameters.PdfPath = value;
      return !value.isEmpty();
    case rp::kOutputFolder:
      parameters.OutputFolder = value;
      return !value.isEmpty();
    case rp::kResolution:
      return ParseNumber(value, 1, kMaxResolution, parameters.Resolution);
    case rp::kSmoothing: {
      int smoothing = 0;
      if (!ParseNumber(value, 0, 1, smoothing)) return false;
      parameters.Smoothing = smoothing == 1;
      return true;
    }
    default:
      return false;
  }
}
