#pragma once

#include "editor/book/user_config_input.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The viewer configuration "UserConfig.xml": pages with their effect, times, pictures,
// thumbnails, titles, notes and narration; attachments; logo; display switches and the
// presenter card.

// The document for `input`, with thumbnails looked up in `thumbList`. Throws
// std::runtime_error when a page, logo or photo picture cannot be read.
QByteArray BuildUserConfig(const UserConfigInput& input, const QStringList& thumbList);

// Writes the document to `filePath` and, beside it, "UserConfig.js" for browsers that
// refuse to read local XML files. `thumbList` is emptied once the document has been
// started, also when a picture or the file cannot be read or written. Throws
// std::runtime_error on failure.
void WriteUserConfig(const QString& filePath, const UserConfigInput& input, QStringList& thumbList);
