/*
 * Streams the book's UserConfig.xml. For each Properties/Attachments/Attachment element whose Type
 * is "file", it keeps the last part of the Pathname as a path under files/attachment. A stack of
 * open element names tells which field each piece of text belongs to.
 */
#include "platform/flash/listed_attachments.h"

#include <QFile>
#include <QStringList>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

// Far more than the configuration of the largest book; a larger file is no book's.
constexpr qint64 kLargestConfiguration = qint64{16} << 20;

QString LastPathPart(const QString& path) {
  const QStringList parts = path.trimmed().split(QRegularExpression(QStringLiteral("[\\\\/]")));
  return parts.isEmpty() ? QString() : parts.last();
}

} // namespace

QSet<QString> ListedAttachments(const QString& bookFolder) {
  QSet<QString> listed;
  QFile file(bookFolder + QStringLiteral("/files/userconfig/UserConfig.xml"));
  // For a missing file, size() is 0 and open fails, so the set comes back empty; the size check
  // keeps an oversized file from being parsed.
  if (file.size() > kLargestConfiguration || !file.open(QIODevice::ReadOnly))
    return listed;
  QXmlStreamReader xml(&file);
  QString type;
  QString path;
  QStringList open;  // the elements we stand in, outermost first
  // A malformed document makes atEnd true at its error, so whatever was collected before the error
  // is returned.
  while (!xml.atEnd()) {
    const QXmlStreamReader::TokenType token = xml.readNext();
    if (token == QXmlStreamReader::StartElement) {
      open << xml.name().toString();
      // Type and Pathname are reset at each Attachment, so one attachment's values never carry
      // into the next.
      if (open == QStringList{"Properties", "Attachments", "Attachment"}) {
        type.clear();
        path.clear();
      }
    } else if (token == QXmlStreamReader::Characters && open.size() == 4 &&
               open.mid(0, 3) == QStringList{"Properties", "Attachments", "Attachment"}) {
      // Text is appended, because the reader may deliver one element's content in several pieces.
      if (open.last() == QLatin1String("Type"))
        type += xml.text();
      else if (open.last() == QLatin1String("Pathname"))
        path += xml.text();
    } else if (token == QXmlStreamReader::EndElement) {
      if (open.size() == 3 && open.last() == QLatin1String("Attachment") &&
          type.trimmed().compare(QLatin1String("file"), Qt::CaseInsensitive) == 0) {
        // The path is split on either kind of slash: "C:\docs\a.pdf" gives "a.pdf". Empty names,
        // "." and ".." are dropped, so every entry names a file in files/attachment.
        const QString name = LastPathPart(path);
        if (!name.isEmpty() && name != QLatin1String(".") && name != QLatin1String(".."))
          listed.insert(QStringLiteral("files/attachment/") + name);
      }
      if (!open.isEmpty())
        open.removeLast();
    }
  }
  return listed;
}
