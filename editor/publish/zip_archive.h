#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// How a file is kept in a book archive: as it is when its content is compressed already
// (pictures, sound, video, other archives), where deflating costs time and gains next to
// nothing; deflated otherwise.
enum class ZipEntryMethod { Store, Deflate };

// Decided by what the file holds, not by its name; a file that cannot be read is deflated.
ZipEntryMethod ZipEntryMethodFor(const QString& file);

// Writes a new archive at `archivePath` (an existing file there is replaced only when the
// new one is complete) holding `files`, each stored under its path relative to `rootDir`
// with "/" separators, kept as ZipEntryMethodFor says. With a password every entry is
// encrypted (WinZip AES-256). `progress`, when set, is told the share done (0 to 1) on the
// thread that runs this. Throws std::runtime_error with a message that names the failing
// file but never the password.
void WriteZipArchive(const QString& rootDir, const QStringList& files, const QString& archivePath,
                     const QString& password, const std::function<void(double done)>& progress = {});
