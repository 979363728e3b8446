#pragma once

#include <QSet>
#include <QString>
#include <QUrl>

enum class MovieNavigation {
  Allow,      // the movie's own page may go there
  OpenOutside, // a link the user followed: the desktop opens it
  Refuse
};

// What becomes of a page load the movie asks for. A movie shows its own folder only; a
// link the user followed opens in the desktop when it is a web or mail address, or one of
// `listedFiles` (the book's attachments, relative to movieFolder) that is a document rather
// than a program, an installer or a page that would run in a browser.
MovieNavigation ClassifyMovieNavigation(const QUrl& url, const QString& movieFolder,
                                        bool userFollowedLink, const QSet<QString>& listedFiles = {});

// The address as it is handed to the desktop. A mail address goes as the bare address
// with at most its subject: other fields ("attach", "cc", "body", ...) could make a mail
// program attach the user's files or write to others. Empty when the address is no
// single plain mail address; other addresses come back as they are.
QUrl OutgoingAddress(const QUrl& url);

// The folder-relative path of a local file inside movieFolder; empty when it lies
// outside (after "." and ".." are resolved).
QString PathInsideFolder(const QString& file, const QString& movieFolder);
