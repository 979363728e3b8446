/*
 * Forms single values of the viewer configuration from paths, captions, notes and attachment
 * addresses. It reads picture sizes through QImageReader and indexes one pass's thumbnail lines by
 * picture path, so each page costs one hash lookup.
 */
#include "editor/book/user_config_rules.h"

#include "common/paths.h"

#include <QImageReader>

#include <stdexcept>

namespace user_config {

QString FileName(const QString& path) { return QString::fromStdString(common::ExtractFileName(path.toStdString())); }

QString CaptionTitle(const QString& caption) {
  return QString::fromStdString(common::FileNameNoExt(caption.toStdString()));
}

// Only "<" is replaced, so "a<b & c" becomes "a&lt;b & c", and a typed "&lt;" stays as it is.
QString EscapeLessThan(const QString& text) {
  QString escaped = text;
  escaped.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
  return escaped;
}

QString AttachmentPathname(const QString& type, const QString& path) {
  if (type == QLatin1String("file")) return FileName(path);
  // Only the trimmed lower-case copy is tested; the link goes out as typed.
  const QString probe = path.trimmed().toLower();
  for (const char* scheme : {"http://", "http:\\\\", "https://", "https:\\\\"}) {
    if (probe.startsWith(QLatin1String(scheme))) return path;
  }
  return QStringLiteral("http://") + path;
}

QSize PictureSize(const QString& path) {
  QImageReader reader(path);
  const QSize size = reader.size();
  // An invalid size, or one with a zero side, means the file could not be read as a picture; the
  // reader's own message goes into the error.
  if (!size.isValid() || size.isEmpty()) {
    throw std::runtime_error("Cannot read the picture " + path.toStdString() + ": " +
                             reader.errorString().toStdString());
  }
  return size;
}

namespace {

int SizeField(const QString& text) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  // A field that is not a number, or is negative, counts as 0.
  return ok && value >= 0 ? value : 0;
}

}  // namespace

ThumbIndex::ThumbIndex(const QStringList& thumbList) {
  for (const QString& line : thumbList) {
    // The sizes are the last two fields, so a "|" inside the path cannot shift them.
    const QStringList fields = line.split(QLatin1Char('|'));
    if (fields.size() < 3) continue;
    ThumbEntry entry;
    entry.path = fields.mid(0, fields.size() - 2).join(QLatin1Char('|'));
    entry.width = SizeField(fields.at(fields.size() - 2));
    entry.height = SizeField(fields.at(fields.size() - 1));
    // insert replaces an earlier entry with the same path, so the last line for a picture wins.
    entries_.insert(entry.path, entry);
  }
}

void ThumbIndex::LookUp(const QString& picturePath, ThumbEntry& current) const {
  if (const auto found = entries_.constFind(picturePath); found != entries_.constEnd()) current = found.value();
}

}  // namespace user_config
