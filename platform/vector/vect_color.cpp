/*
 * Converts between QColor and the 0x00BBGGRR integer form; the top byte is ignored and alpha is
 * dropped.
 */
#include "platform/vector/vect_color.h"

namespace lc {

QColor ColorFromRgbValue(int value) {
  const auto v = static_cast<unsigned>(value);
  return QColor(int(v & 0xFFu), int((v >> 8) & 0xFFu), int((v >> 16) & 0xFFu));
}

int RgbValueFromColor(const QColor& color) { return color.red() | (color.green() << 8) | (color.blue() << 16); }

}  // namespace lc
