#pragma once

#include <QString>

#include <functional>

// A failure met while writing a hidden staged copy names the staged path, which means
// nothing to the user: the message is told with the path the user chose instead, the
// place the staged copy stands in for. `staged` is replaced wherever it begins a path,
// alone or followed by "/" and a name inside it.
QString WithUserPath(const QString& message, const QString& staged, const QString& userPath);

// Runs `write`, which fills the staged copy `staged` of `target`; a failure is told with
// the user's own path. An icon error keeps its kind.
void TellingUserPath(const QString& staged, const QString& target, const std::function<void()>& write);
