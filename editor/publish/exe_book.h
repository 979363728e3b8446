#pragma once

#include <QString>

// Appends the source file and the trailer (source length + 4, 32-bit little-endian) to
// the end of the existing target. Returns false on any error, and then the target keeps
// its old length; a source too long for the trailer is refused before anything is written.
// On failure `reason`, when given, receives why (the system's own words where it has them).
bool AppendFileWithSize(const QString& source, const QString& target, QString* reason = nullptr);

// Makes the EXE book `target` from the player program, the icon file and the book's
// archive: copies the player, gives the copy the icon, appends the archive. On any failure
// the half-made target is removed and std::runtime_error (ResourceUpdateError for the
// icon) is thrown, naming the file and the system's reason.
void BuildExeBook(const QString& player, const QString& target, const QString& iconPath, const QString& archive);
