#pragma once

#include <QString>
#include <QStringList>

// Writes a new archive at `archivePath` (an existing file there is replaced only when the
// new one is complete) holding `files`, each stored under its path relative to `rootDir`
// with "/" separators, deflated. With a password every entry is encrypted (WinZip AES-256).
// Throws std::runtime_error with a message that names the failing file but never the password.
void WriteZipArchive(const QString& rootDir, const QStringList& files, const QString& archivePath,
                     const QString& password);
