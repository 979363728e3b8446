/*
 * Helpers shared by project reading and writing: the error for a failed file access, the
 * placeholder path a project records for a media file, the bare file name of such a path, and
 * decoding of stored text bytes.
 */
#include "editor/book/project_file.h"

#include "platform/text_codec.h"

#include <algorithm>
#include <string_view>

namespace lc {

ProjectFileError FileAccessError(const QString& action, const QString& file, const QString& reason) {
  return ProjectFileError(QStringLiteral("Cannot %1 \"%2\": %3").arg(action, file, reason).toStdString());
}

QString ProjectMediaPath(const QString& subFolder, const QString& file) {
  return kPathPlaceholder + QStringLiteral("/files/") + subFolder + QLatin1Char('/') + ProjectMediaName(file);
}

QString ProjectMediaName(const QString& path) {
  // The last separator of either kind wins. With none, -1 + 1 keeps the whole path; "a\b/c.jpg"
  // gives "c.jpg".
  const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
  const QString name = path.mid(cut + 1);
  if (name == QLatin1String(".") || name == QLatin1String("..")) return QString();
  return name;
}

QString ProjectTextFromBytes(const QByteArray& bytes) {
  const std::string_view raw(bytes.constData(), std::size_t(bytes.size()));
  // Valid UTF-8 is taken first. Latin-1 is used only when the CP1252 conversion gives nothing.
  if (platform::IsValidUtf8(raw)) return QString::fromUtf8(bytes);
  if (const auto text = platform::ConvertToUtf8(raw, "CP1252")) return QString::fromStdString(*text);
  return QString::fromLatin1(bytes);
}

}  // namespace lc
