#pragma once

#include <QString>
#include <QStringList>

// Moves the parts named (files or folders) from `staged` into `folder`, replacing parts
// of the same names; anything else in `folder` stays. What the parts replace is kept
// aside until every new part is in place, and a failed move puts everything back, so
// the folder holds either all old parts or all new ones. Throws lc::ProjectFileError.
void ReplaceFolderParts(const QString& folder, const QString& staged, const QStringList& parts);
