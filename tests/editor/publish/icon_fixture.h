#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <vector>

// Files the EXE book tests work with, all inside one temporary folder.
class PublishScratch {
 public:
  QString File(const QString& name) const { return dir_.filePath(name); }
  // A copy of the stand-in player, with its resource section and default icon.
  QString CopyOfPlayer(const QString& name) const;

 private:
  QTemporaryDir dir_;
};

// An icon file whose entry i describes image i (width 16 * (i + 1), 32 bits per pixel);
// the images follow the directory in order.
QByteArray MakeIcon(const std::vector<QByteArray>& images);

QByteArray ReadFileBytes(const QString& path);
// Makes the file's folder when it is missing.
void WriteFileBytes(const QString& path, const QByteArray& bytes);
