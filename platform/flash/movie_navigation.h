#pragma once

#include "platform/flash/listed_links.h"

#include <QString>
#include <QUrl>

enum class MovieNavigation {
  Allow,        // the movie's own page may go there
  OpenOutside,  // a link the user followed: the desktop opens it
  Refuse
};

// What becomes of a page load the movie asks for. A movie shows its own folder only; a
// link the user followed opens in the desktop when the book lists it (`listed`): one of its
// web or mail addresses, or one of its attached files that is a document or a picture,
// sound or film by its content and by its name (IsOpenableDocument).
MovieNavigation ClassifyMovieNavigation(const QUrl& url, const QString& movieFolder, bool userFollowedLink,
                                        const BookLinks& listed = {});

// An existing plain file, neither executable nor a link, whose type by content and by name
// (as the desktop reads the name) are documents or media the desktop shows rather than runs,
// installs or shows as a page with scripts. A script (any "#!" line), a package, an
// extension, a launcher or an office file with macros is none.
bool IsOpenableDocument(const QString& path);

// The address as it is handed to the desktop. A mail address goes as the bare address
// with at most its subject: other fields ("attach", "cc", "body", ...) could make a mail
// program attach the user's files or write to others. Empty when the address is no
// single plain mail address; other addresses come back as they are.
QUrl OutgoingAddress(const QUrl& url);

// The folder-relative path of a local file inside movieFolder; empty when it lies
// outside (after "." and ".." are resolved).
QString PathInsideFolder(const QString& file, const QString& movieFolder);
