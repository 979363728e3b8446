#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The page pictures of a conversion are named by their page number: "7.jpg" is page 7.

// The page number in a picture's name (the name without folder and extension), or none
// when the name is not a number.
std::optional<qint64> FileNumber(const QString& Path);

// Sort order of two page numbers: 1 when the first is greater, -1 when smaller, 0 when equal.
int CompareFileNumbers(qint64 Number1, qint64 Number2);

// The pictures in page order. Every name is read first; names that are not page numbers are
// no page pictures and are left out, so they can neither end up as a page nor break the order.
QStringList SortPageImages(const QStringList& Files);

// The ".jpg" pictures of Folder (not of its sub-folders), in page order.
QStringList ListPageImages(const QString& Folder);

// Whether a file is a picture that can become a page, by its extension.
bool IsPageImageFile(const QString& Path);

// Removes the page pictures ("<number>.jpg") that an earlier conversion left in Folder, so
// that a new conversion cannot take them for its own pages. Other files stay.
void RemovePagePictures(const QString& Folder);

// Where a move of page pictures stopped: the picture it could not make in To, and the
// system's reason (errno); no error when every picture moved.
struct TPictureMove {
  int SystemError = 0;
  qint64 Page = 0;
  QString Target;
};

// Moves the page pictures of From into To in page order, replacing pictures of the same
// name there, and stops at the first that cannot be moved, so that To holds the pages before
// it and none after.
TPictureMove MovePagePictures(const QString& From, const QString& To);
