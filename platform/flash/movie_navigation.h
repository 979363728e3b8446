#pragma once

#include <QString>
#include <QUrl>

enum class MovieNavigation {
  Allow,      // the movie's own page may go there
  OpenOutside, // a link the user followed: the desktop opens it
  Refuse
};

// What becomes of a page load the movie asks for. A movie shows its own folder only;
// web addresses the user clicks open in the desktop's browser, and so do files of the
// movie's folder that are documents rather than programs.
MovieNavigation ClassifyMovieNavigation(const QUrl& url, const QString& movieFolder,
                                        bool userFollowedLink);

// The folder-relative path of a local file inside movieFolder; empty when it lies
// outside (after "." and ".." are resolved).
QString PathInsideFolder(const QString& file, const QString& movieFolder);
