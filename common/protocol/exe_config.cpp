/*
 * Writes and reads the small XML file that describes the window of an EXE book. The writer builds
 * the document by hand as bytes: characters XML cannot carry are dropped from every value, the
 * caption goes into CDATA, the other values are escaped, and QSaveFile replaces the target only
 * after a full write. The reader bounds how much it reads, parses with QDomDocument and checks the
 * root element before it touches `config`, so each error return leaves the caller's values as they
 * were.
 */
#include "common/protocol/exe_config.h"

#include <QDomDocument>
#include <QFile>
#include <QSaveFile>
#include <stdexcept>

namespace protocol {

namespace {

// Characters XML 1.0 cannot carry at all, not even in CDATA, are left out.
QString XmlCharacters(const QString& text) {
  // Tab, line feed and carriage return are kept; other C0 controls and U+FFFE and U+FFFF are
  // dropped. The check runs per UTF-16 unit, so surrogate pairs pass through.
  QString out;
  out.reserve(text.size());
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if ((u < 0x20 && u != 0x09 && u != 0x0A && u != 0x0D) || u == 0xFFFE || u == 0xFFFF) continue;
    out.append(c);
  }
  return out;
}

// A caption holding "]]>" is split over two CDATA sections; readers join them again.
QByteArray CData(const QString& text) {
  QByteArray bytes = XmlCharacters(text).toUtf8();
  // Example: "a]]>b" becomes "<![CDATA[a]]]]><![CDATA[>b]]>". The first section ends after "]]"
  // and the second starts with ">".
  bytes.replace("]]>", "]]]]><![CDATA[>");
  return "<![CDATA[" + bytes + "]]>";
}

QByteArray Escaped(const QString& text) { return XmlCharacters(text).toHtmlEscaped().toUtf8(); }

QByteArray Element(const char* name, const QByteArray& content) {
  // `content` goes in as given, so callers pass only text that has already gone through CData or
  // Escaped.
  return QByteArray("<") + name + ">" + content + "</" + name + ">";
}

// The editor writes the size fields as the user typed them; surrounding blanks are
// forgiven, anything else that is no whole number falls back to the default.
int IntegerOr(const QDomElement& element, int fallback) {
  bool ok = false;
  // "  640 " gives 640, while "640px", "" and values outside int give `fallback`.
  const int value = element.text().trimmed().toInt(&ok, 10);
  return ok ? value : fallback;
}

}  // namespace

QByteArray ExeConfigXml(const QString& caption, const QString& mode, const QString& width, const QString& height) {
  // Only the declaration and the document end are followed by a line break.
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" +
         Element("ExeConfig", Element("ExeCaption", CData(caption)) + Element("WindowOpenMode", Escaped(mode)) +
                                  Element("WindowOpenWidth", Escaped(width)) +
                                  Element("WindowOpenHeight", Escaped(height))) +
         "\n";
}

QByteArray ExeConfigXml(const ExeWindowSettings& settings) {
  return ExeConfigXml(settings.caption, QString::number(settings.mode), settings.width, settings.height);
}

void WriteExeConfig(const QString& path, const ExeWindowSettings& settings) {
  QSaveFile file(path);
  const QByteArray bytes = ExeConfigXml(settings);
  // A short write counts as a failure as well. Without commit the temporary file is discarded and
  // an existing file stays as it was.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    throw std::runtime_error(QStringLiteral("Cannot write \"%1\". %2").arg(path, file.errorString()).toStdString());
  }
}

std::string ReadExeConfig(const std::string& path, TExeConfig& config) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return "\"" + path + "\" cannot be read: " + file.errorString().toStdString();
  // Reading one byte past the limit is enough to tell a larger file apart without loading it
  // whole. A file of exactly kMaxExeConfigSize bytes is accepted.
  const QByteArray bytes = file.read(kMaxExeConfigSize + 1);
  if (bytes.size() > kMaxExeConfigSize)
    return "\"" + path + "\" is too large for window settings (more than " + std::to_string(kMaxExeConfigSize) +
           " bytes)";
  QDomDocument document;
  QString message;
  int line = 0;
  if (!document.setContent(bytes, &message, &line))
    return "\"" + path + "\" is no XML file (line " + std::to_string(line) + ": " + message.toStdString() + ")";
  const QDomElement root = document.documentElement();
  if (root.tagName() != QLatin1String("ExeConfig")) return "\"" + path + "\" holds no ExeConfig element";

  const QDomElement caption = root.firstChildElement("ExeCaption");
  // firstChildElement looks only at direct children and takes the first of any duplicates. text()
  // joins adjacent CDATA sections, so a caption split around "]]>" comes back whole.
  if (!caption.isNull()) config.ExeCaption = caption.text().toStdString();
  const QDomElement mode = root.firstChildElement("WindowOpenMode");
  // An element that is present but malformed gives the default, not the value `config` held
  // before. Only a missing element keeps the earlier value.
  if (!mode.isNull()) config.WindowOpenMode = IntegerOr(mode, kDefaultOpenMode);
  const QDomElement width = root.firstChildElement("WindowOpenWidth");
  if (!width.isNull()) config.WindowOpenWidth = IntegerOr(width, kDefaultOpenWidth);
  const QDomElement height = root.firstChildElement("WindowOpenHeight");
  if (!height.isNull()) config.WindowOpenHeight = IntegerOr(height, kDefaultOpenHeight);
  return {};
}

}  // namespace protocol
