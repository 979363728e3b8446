/*
 * Wraps the configuration XML in one JavaScript statement that assigns it, escaped as a
 * double-quoted string literal, to a global.
 */
#include "editor/book/user_config_script.h"

#include <QString>

QByteArray UserConfigScript(const QByteArray& xml) {
  const QString text = QString::fromUtf8(xml);
  QString literal;
  // Reserves an eighth more than the text for escapes, plus room for the two quotes; the string
  // still grows past this if needed.
  literal.reserve(text.size() + text.size() / 8 + 2);
  for (const QChar c : text) {
    switch (c.unicode()) {
      case u'"':
        literal += QStringLiteral("\\\"");
        break;
      case u'\\':
        literal += QStringLiteral("\\\\");
        break;
      case u'\n':
        literal += QStringLiteral("\\n");
        break;
      case u'\r':
        literal += QStringLiteral("\\r");
        break;
      // "<" keeps "</script>" from ending a script block should the text ever be inlined.
      case u'<':
        literal += QStringLiteral("\\u003c");
        break;
      case u'\u2028':
        literal += QStringLiteral("\\u2028");
        break;
      case u'\u2029':
        literal += QStringLiteral("\\u2029");
        break;
      default:
        if (c.unicode() < 0x20) {
          literal += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        } else {
          literal += c;
        }
    }
  }
  return "window.LeafcastUserConfig = \"" + literal.toUtf8() + "\";\n";
}
