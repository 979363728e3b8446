/*
 * Reads and writes attachment list files, one escaped "|"-separated line per row, and chooses the
 * names under which attached files are stored. Writing escapes each field. Reading first doubles
 * stray backslashes and then splits with common::SplitQuoted, so both directions agree on which
 * backslashes are escapes. StoredAttachmentNames makes two passes, so files already in the store
 * folder claim their names before other files are renamed around them.
 */
#include "editor/book/attachment_list.h"

#include "common/text_helpers.h"
#include "editor/book/project_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>

namespace lc {

namespace {

// The same three characters decide escaping on write and escape detection on read; changing one
// use without the other breaks the round trip.
bool IsEscapable(QChar c) { return c == QLatin1Char('|') || c == QLatin1Char('"') || c == QLatin1Char('\\'); }

QString Escaped(const QString& field) {
  QString out;
  out.reserve(field.size());
  for (const QChar c : field) {
    if (IsEscapable(c)) out.append(QLatin1Char('\\'));
    out.append(c);
  }
  return out;
}

QString DialogTypeName(const QString& type) {
  const QString key = type.trimmed().toLower();
  if (key == QLatin1String("link")) return QStringLiteral("Link");
  if (key == QLatin1String("file")) return QStringLiteral("File");
  // Any other type is written back unchanged, blanks and letter case included.
  return type;
}

// A backslash that escapes nothing is doubled, so that the splitter keeps it.
QString KeepPlainBackslashes(const QString& line) {
  QString out;
  out.reserve(line.size());
  for (qsizetype i = 0; i < line.size(); ++i) {
    const QChar c = line.at(i);
    if (c != QLatin1Char('\\')) {
      out.append(c);
    } else if (i + 1 < line.size() && IsEscapable(line.at(i + 1))) {
      out.append(c);
      // An escape pair is copied whole and its second character skipped, so in "\\|" the second
      // backslash is not taken as a plain one.
      out.append(line.at(++i));
    } else {
      // Example: in "C:\dir\a.png" both backslashes are doubled, and splitting turns each pair
      // back into one "\", so the path keeps its folders.
      out.append(QStringLiteral("\\\\"));
    }
  }
  return out;
}

}  // namespace

QString AttachmentListLine(const AttachmentRow& row) {
  return Escaped(row.Title) + QLatin1Char('|') + Escaped(DialogTypeName(row.Type)) + QLatin1Char('|') +
         Escaped(row.Path);
}

AttachmentRow ParseAttachmentLine(const QString& line) {
  // "\" is SplitQuoted's escape character; a line without "|" gives only the Title field.
  const std::vector<std::string> fields = common::SplitQuoted(KeepPlainBackslashes(line).toStdString(), "|", '\\');
  const auto field = [&fields](std::size_t i) {
    return i < fields.size() ? QString::fromStdString(fields[i]) : QString();
  };
  // Fields beyond the third are dropped.
  return {field(0), field(1), field(2)};
}

void SaveAttachmentList(const QString& file, const std::vector<AttachmentRow>& rows) {
  QByteArray text;
  // Every row, the last included, ends in CR LF, and the text is UTF-8.
  for (const AttachmentRow& row : rows) text += AttachmentListLine(row).toUtf8() + "\r\n";
  QSaveFile out(file);
  // QSaveFile replaces the target only on commit, so a failed or short write leaves the old list
  // in place.
  if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit())
    throw FileAccessError(QStringLiteral("write"), file, out.errorString());
}

std::vector<AttachmentRow> ReadAttachmentList(const QString& file) {
  QFile in(file);
  // A missing or unreadable file reads as an empty list, not as an error.
  if (!in.open(QIODevice::ReadOnly)) return {};
  std::vector<AttachmentRow> rows;
  // Splitting at LF and chopping a trailing CR reads both LF and CR LF files.
  const QStringList lines = ProjectTextFromBytes(in.readAll()).split(QLatin1Char('\n'));
  for (QString line : lines) {
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    if (!line.trimmed().isEmpty()) rows.push_back(ParseAttachmentLine(line));
  }
  return rows;
}

namespace {

// The type is compared trimmed and without letter case, so " File " counts.
bool IsFileRow(const AttachmentRow& row) { return common::LowerTrim(row.Type.toStdString()) == "file"; }

QString FreeName(const QString& name, const QSet<QString>& taken) {
  // `taken` holds lower-case names, so every check here ignores letter case.
  if (!taken.contains(name.toLower())) return name;
  const QFileInfo info(name);
  const QString base = info.completeBaseName();
  const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
  for (int n = 2;; ++n) {
    // Example: with "a.jpg" and "a (2).jpg" taken, "A.JPG" gives "A (3).JPG". completeBaseName
    // keeps inner dots, so "x.tar.gz" gives "x.tar (2).gz".
    const QString candidate = QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix);
    if (!taken.contains(candidate.toLower())) return candidate;
  }
}

}  // namespace

std::vector<QString> StoredAttachmentNames(const std::vector<AttachmentRow>& rows, const QString& storeFolder,
                                           const QStringList& reserved) {
  // cleanPath lets "dir/./x" match "dir/x". An empty store folder means no file counts as already
  // stored.
  const QString store = storeFolder.isEmpty() ? QString() : QDir::cleanPath(storeFolder);
  std::vector<QString> names(rows.size());
  std::vector<QString> sources(rows.size());
  QSet<QString> taken;
  // Reserved names go in first, so no file is ever given one.
  for (const QString& name : reserved) taken.insert(name.toLower());
  QHash<QString, QString> bySource;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Links, and rows whose name is empty, "." or "..", get no source, so the second pass skips
    // them too.
    if (!IsFileRow(rows[i]) || ProjectMediaName(rows[i].Path).isEmpty()) continue;
    sources[i] = QDir::cleanPath(rows[i].Path);
    // A stored file keeps its name unless an earlier stored file or a reserved name took it
    // without regard to case; it is then renamed in the second pass.
    if (!store.isEmpty() && QFileInfo(sources[i]).path() == store &&
        !taken.contains(ProjectMediaName(sources[i]).toLower())) {
      names[i] = ProjectMediaName(sources[i]);
      taken.insert(names[i].toLower());
      // Later rows with the same cleaned path reuse this name instead of taking a new one.
      bySource.insert(sources[i], names[i]);
    }
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (sources[i].isEmpty() || !names[i].isEmpty()) continue;
    // Sources are compared as cleaned paths with letter case, unlike names.
    if (const auto known = bySource.constFind(sources[i]); known != bySource.constEnd()) {
      names[i] = *known;
      continue;
    }
    names[i] = FreeName(ProjectMediaName(sources[i]), taken);
    taken.insert(names[i].toLower());
    bySource.insert(sources[i], names[i]);
  }
  return names;
}

}  // namespace lc
