#pragma once

#include <QHash>
#include <QSize>
#include <QString>
#include <QStringList>

// The rules by which single values of the viewer configuration are formed.
namespace user_config {

// The file name of a path (after the last "/").
QString FileName(const QString& path);

// A page title: the caption without folder and without its extension.
QString CaptionTitle(const QString& caption);

// Notes and presenter information: every "<" becomes the four characters "&lt;", so the
// viewer can tell a typed "<" from markup; nothing else changes.
QString EscapeLessThan(const QString& text);

// The address of an attachment: a file by its name; a link as typed, with "http://" put
// in front unless it already starts with a web scheme.
QString AttachmentPathname(const QString& type, const QString& path);

// Pixel size of a picture file; throws std::runtime_error when it cannot be read.
QSize PictureSize(const QString& path);

// A thumbnail line "path|width|height" as made by the rendering pass.
struct ThumbEntry {
  QString path;
  int width = 0;
  int height = 0;
};

// The thumbnail lines of one pass, read once: a book asks for every page's line, and reading
// the whole list for each page grew with the square of the book.
class ThumbIndex {
 public:
  explicit ThumbIndex(const QStringList& thumbList);

  // The thumbnail of a page picture: the last line whose path equals it. A page without a
  // line keeps `current` as it was (the values of the page before it).
  void LookUp(const QString& picturePath, ThumbEntry& current) const;

 private:
  QHash<QString, ThumbEntry> entries_;
};

}  // namespace user_config
