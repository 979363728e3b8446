#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace lc {

// A project file that cannot be read, parsed or written. The message names the file.
class ProjectFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The error for a file that could not be read or written: "Cannot <action> "<file>":
// <reason>".
ProjectFileError FileAccessError(const QString& action, const QString& file, const QString& reason);

// A project folder P for the project N holds P/N.xml and these sub-folders, which are
// copies of the working folder's "files" sub-folders of the same names. The attachment
// folder also holds the attachment list N.txt.
inline const QString kProjectPicFolder = QStringLiteral("normalpic");
inline const QString kProjectMusicFolder = QStringLiteral("backgroundmusic");
inline const QString kProjectLogoFolder = QStringLiteral("logo");
inline const QString kProjectAttachFolder = QStringLiteral("attachment");

// Stands for the working folder (without trailing "/") in the paths of a project file.
inline const QString kPathPlaceholder = QStringLiteral("%Path%");

// The path a project file writes for a file of a working sub-folder ("normalpic" or
// "backgroundmusic"): the placeholder, "files", the sub-folder and the file's name.
QString ProjectMediaPath(const QString& subFolder, const QString& file);

// The bare file name a path of a project file names, its folders cut off whether they
// are separated by "/" or (as in projects made on Windows) by "\". Empty for a name
// that could lead out of a folder ("." or ".."), so that such a path names nothing.
QString ProjectMediaName(const QString& path);

// Text stored by a project: UTF-8, or, when the bytes are no valid UTF-8, the Western
// code page that projects made on Windows used.
QString ProjectTextFromBytes(const QByteArray& bytes);

}  // namespace lc
