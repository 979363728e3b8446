#pragma once

#include <QString>

// A failure met while writing a hidden staged copy names the staged path, which means
// nothing to the user: the message is told with the path the user chose instead, the
// place the staged copy stands in for. `staged` is replaced wherever it begins a path,
// alone or followed by "/" and a name inside it.
QString WithUserPath(const QString& message, const QString& staged, const QString& userPath);
