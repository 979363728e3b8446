/*
 * Filters text down to the characters XML 1.0 allows, keeping their order.
 */
#include "editor/book/xml_text.h"

QString XmlSafeText(const QString& text) {
  QString safe;
  safe.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    // A valid surrogate pair is kept whole, because either half alone falls outside the allowed
    // ranges.
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
      safe.append(c);
      safe.append(text.at(++i));
      continue;
    }
    const char16_t u = c.unicode();
    const bool allowed = u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u <= 0xD7FF) || (u >= 0xE000 && u <= 0xFFFD);
    if (allowed) safe.append(c);
  }
  return safe;
}
