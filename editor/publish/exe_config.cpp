#include "editor/publish/exe_config.h"

#include <QSaveFile>
#include <stdexcept>

#include "editor/settings/cd_settings.h"

namespace {

// Characters XML 1.0 cannot carry at all, not even in CDATA, are left out.
QString XmlCharacters(const QString& text) {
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
  bytes.replace("]]>", "]]]]><![CDATA[>");
  return "<![CDATA[" + bytes + "]]>";
}

QByteArray Escaped(const QString& text) { return XmlCharacters(text).toHtmlEscaped().toUtf8(); }

QByteArray Element(const char* name, const QByteArray& content) {
  return QByteArray("<") + name + ">" + content + "</" + name + ">";
}

}  // namespace

ExeWindowSettings ExeWindowSettingsFrom(const editor::TcdSettings& settings) {
  return {QString::fromStdString(settings.PExeCaption), settings.PExeWindowMode,
          QString::fromStdString(settings.PExeWindowWidth), QString::fromStdString(settings.PExeWindowHeight)};
}

QByteArray ExeConfigXml(const ExeWindowSettings& settings) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" +
         Element("ExeConfig", Element("ExeCaption", CData(settings.caption)) +
                                  Element("WindowOpenMode", QByteArray::number(settings.mode)) +
                                  Element("WindowOpenWidth", Escaped(settings.width)) +
                                  Element("WindowOpenHeight", Escaped(settings.height))) +
         "\n";
}

void WriteExeConfig(const QString& path, const ExeWindowSettings& settings) {
  QSaveFile file(path);
  const QByteArray bytes = ExeConfigXml(settings);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    throw std::runtime_error(QStringLiteral("Cannot write \"%1\". %2").arg(path, file.errorString()).toStdString());
  }
}
