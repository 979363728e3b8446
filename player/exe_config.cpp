/*
 * Reads a book's window settings from a small XML file with Qt's DOM parser. Every check on the
 * file (open, size, parse, root name) comes before the first change to the config, so a failed
 * read leaves it untouched. Each size field then goes through IntegerOr.
 */
#include "player/exe_config.h"

#include <QDomDocument>
#include <QFile>
#include <QString>

namespace player {

namespace {

// The editor writes the size fields as the user typed them; surrounding blanks are
// forgiven, anything else that is no whole number falls back to the default.
int IntegerOr(const QDomElement& element, int fallback)
{
  bool ok = false;
  // Base 10 on trimmed text: " 1024 " gives 1024, while "800px", an empty text, or a number too
  // large for an int fails and gives the fallback.
  const int value = element.text().trimmed().toInt(&ok, 10);
  return ok ? value : fallback;
}

}  // namespace

std::string ReadExeConfig(const std::string& path, TExeConfig& config)
{
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly))
    return "\"" + path + "\" cannot be read: " + file.errorString().toStdString();
  // Reading one byte past the limit tells a file that is too large apart without reading it whole;
  // a file of exactly 65536 bytes is accepted.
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
  if (!caption.isNull()) config.ExeCaption = caption.text().toStdString();
  const QDomElement mode = root.firstChildElement("WindowOpenMode");
  if (!mode.isNull()) config.WindowOpenMode = IntegerOr(mode, kDefaultOpenMode);
  const QDomElement width = root.firstChildElement("WindowOpenWidth");
  if (!width.isNull()) config.WindowOpenWidth = IntegerOr(width, kDefaultOpenWidth);
  const QDomElement height = root.firstChildElement("WindowOpenHeight");
  if (!height.isNull()) config.WindowOpenHeight = IntegerOr(height, kDefaultOpenHeight);
  return {};
}

}  // namespace player
