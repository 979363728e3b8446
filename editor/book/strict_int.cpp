/*
 * Parses a decimal whole number and throws ConversionError, naming the text, when toInt fails.
 */
#include "editor/book/strict_int.h"

namespace lc {

int StrictToInt(const QString& text) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok, 10);
  if (!ok) throw ConversionError("'" + text.toStdString() + "' is not a valid integer value");
  return value;
}

}  // namespace lc
