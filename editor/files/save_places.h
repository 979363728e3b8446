#pragma once

#include <QString>

// The folders whose contents the editor replaces or deletes by itself, so that nothing the
// user saves may go there: the working folder (emptied by every import, deleted when the
// editor closes) and, in the open project's folder, the parts every save of that project
// replaces whole (its pictures, narrations, logo and attachments).
struct TKeptPlaces {
  QString WorkDir;        // the working folder
  QString ProjectFolder;  // the open project's folder; empty when no project is open
};

// Whether a project written into `projectFolder` as `xmlName` would be lost, or would take
// a kept folder with it: the folder is the working folder, lies in it or holds it; it lies
// in a part of the open project's folder; or a part it replaces holds the open project. The
// open project's own folder, where its Save writes, is no such place, nor is a folder beside
// its parts. Links are resolved, also on the way to folders not made yet.
bool ProjectFolderRefused(const QString& projectFolder, const QString& xmlName, const TKeptPlaces& kept);

// Whether an output written into `saveFolder` would lie in the working folder or in a part
// of the open project's folder.
bool SaveFolderRefused(const QString& saveFolder, const TKeptPlaces& kept);
