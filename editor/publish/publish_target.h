#pragma once

#include <QString>
#include <QStringList>

// Where a publish run puts its output. The output type is the FlashType setting.
inline constexpr int kHtmlFolderBook = 0;
inline constexpr int kZipBook = 1;
inline constexpr int kExeBook = 2;

// The folder of an HTML book inside the save folder; it does not follow the file name.
inline constexpr char kHtmlBookFolder[] = "My Flash";

// The output of a run: the HTML book's folder, or the archive or program named after
// `fileName`, in the folder `savePath` (with or without trailing "/"). Empty for an
// output type that makes nothing.
QString PublishTarget(int flashType, const QString& savePath, const QString& fileName);

// The folder that holds the output and is offered to the user afterwards: the HTML
// book's own folder, or the save folder in which the archive or program lies.
QString PublishedFolder(int flashType, const QString& savePath);

// A file name the output can take: not blank, and naming a file in the save folder, not
// a path elsewhere.
bool IsPublishFileName(const QString& fileName);

// Whether replacing `target` would delete one of the `kept` folders (the folder of the open
// project, the working folder): true when a kept folder is the target or lies inside it.
// Links are resolved on both sides, so another name for the same folder is caught too.
bool HoldsKeptFolder(const QString& target, const QStringList& kept);
