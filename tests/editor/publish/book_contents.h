#pragma once

#include <QByteArray>
#include <QString>
#include <set>

// What a published book holds, by the names a reader sees.
using Names = std::set<QString>;

// Every file below the folder, by its path relative to it; hidden ones included.
Names FilesBelow(const QString& folder);
// The names directly in the folder, hidden ones included.
Names Entries(const QString& folder);
// The entries of a ZIP archive held in memory; none when it is not one.
Names ArchiveNames(const QByteArray& archive);
