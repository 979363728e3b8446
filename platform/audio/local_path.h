#pragma once

#include <QFile>
#include <QString>

#include <string>

namespace lc::audio {

// A path as the file system takes it.
inline std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace lc::audio
