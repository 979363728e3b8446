#pragma once

#include "common/path_moves.h"

#include <QString>
#include <QStringList>

// Makes `folder` with every missing folder above it. Throws lc::ProjectFileError naming
// `folder` and the system's reason (a read-only disk, say), or a file in the way.
void MakeProjectFolder(const QString& folder);

// Moves the parts named (files or folders) from `staged` into `folder`, replacing parts
// of the same names; anything else in `folder` stays. Each part takes its old one's place
// in one step where the file system can exchange two names (else the old one steps aside
// into a hidden ".previous-*" folder first), so a part's name never stands empty. A failed
// move puts everything back, so the folder holds either all old parts or all new ones.
// Before the first move `staged` is marked as whole (LeftoverSwapsResolved reads the mark).
// Throws lc::ProjectFileError.
void ReplaceFolderParts(const QString& folder, const QString& staged, const QStringList& parts,
                        const common::TPathMoves& moves = common::SystemPathMoves());

// What a replacement stopped half-way (the program ended between two moves) left in
// `folder`: hidden ".saving-*" folders of new parts and ".previous-*" folders of old ones.
// A replacement that had begun is finished, every new part put in place, and a part whose
// name stands empty gets its copy back; then the hidden folders go. A staged copy that
// never began to move was never whole, and goes too. Throws lc::ProjectFileError when a
// part cannot be put in place; then nothing is removed.
void ResolveLeftoverSwaps(const QString& folder, const common::TPathMoves& moves = common::SystemPathMoves());
