/*
 * Finds, orders, clears and moves the numbered JPEG page pictures a conversion writes into a
 * folder. FileNumber reads each name as an integer, and SortPageImages drops names that are not
 * numbers and orders the rest by number, so "10.jpg" follows "9.jpg" instead of coming before
 * "2.jpg" as text order would. ListPageImages runs a folder's ".jpg" list through that sort, and
 * MovePagePictures moves the pictures in that order.
 */
#include "editor/import/page_images.h"

#include "common/folder_tree.h"
#include "common/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

namespace {

QStringList ListJpegFiles(const QString& Folder) {
  std::vector<std::string> Files;
  common::ListFiles(Folder.toStdString(), Files, ".jpg", false);
  QStringList List;
  for (const std::string& File : Files) List << QString::fromStdString(File);
  return List;
}

}  // namespace

// Base 10 with leading zeros accepted: "007.jpg" gives 7, while "cover.jpg" or "7a.jpg" gives
// none.
std::optional<qint64> FileNumber(const QString& Path) {
  bool Ok = false;
  const qint64 Number = QString::fromStdString(common::FileNameNoExt(Path.toStdString())).toLongLong(&Ok, 10);
  if (!Ok) return std::nullopt;
  return Number;
}

int CompareFileNumbers(qint64 Number1, qint64 Number2) {
  if (Number1 > Number2) return 1;
  if (Number1 < Number2) return -1;
  return 0;
}

QStringList SortPageImages(const QStringList& Files) {
  struct TNumberedFile {
    qint64 Number;
    QString Path;
  };
  std::vector<TNumberedFile> Numbered;
  for (const QString& Path : Files)
    if (const std::optional<qint64> Number = FileNumber(Path)) Numbered.push_back({*Number, Path});
  // A stable sort keeps pictures with the same number, such as "7.jpg" and "07.jpg", in the order
  // they were listed.
  std::stable_sort(Numbered.begin(), Numbered.end(), [](const TNumberedFile& A, const TNumberedFile& B) {
    return CompareFileNumbers(A.Number, B.Number) < 0;
  });
  QStringList Sorted;
  for (const TNumberedFile& File : Numbered) Sorted << File.Path;
  return Sorted;
}

QStringList ListPageImages(const QString& Folder) { return SortPageImages(ListJpegFiles(Folder)); }

bool IsPageImageFile(const QString& Path) {
  const QString Name = QFileInfo(Path).fileName();
  const qsizetype Dot = Name.lastIndexOf(QLatin1Char('.'));
  if (Dot < 0) return false;
  // Lowercased, so "Scan.JPG" counts; a name ending in a bare dot leaves only ".", which the size
  // check turns down.
  const QString Extension = Name.mid(Dot).trimmed().toLower();
  return Extension.size() > 1 && QStringLiteral(".jpg.bmp.tiff.gif.tif").contains(Extension);
}

void RemovePagePictures(const QString& Folder) {
  for (const QString& Path : ListJpegFiles(Folder)) {
    // Only names that read as numbers go, so "cover.jpg" stays.
    if (FileNumber(Path)) QFile::remove(Path);
  }
}

TPictureMove MovePagePictures(const QString& From, const QString& To) {
  for (const QString& Path : ListPageImages(From)) {
    const QString Target = QDir(To).filePath(QFileInfo(Path).fileName());
    // Both folders are in the working folder: a rename, which replaces the old picture at once.
    if (::rename(QFile::encodeName(Path).constData(), QFile::encodeName(Target).constData()) != 0)
      return {errno, FileNumber(Path).value_or(0), Target};
  }
  // A SystemError of 0 tells the caller that every picture moved.
  return {};
}
