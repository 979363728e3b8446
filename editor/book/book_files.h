#pragma once

#include <QString>
#include <QStringList>

namespace lc {

class TStepList;

// The files of the working folder that the book's pages name, in page order, each once:
// the page pictures and the narrations. A book and everything made from it (a project, a
// published book) holds these and no other pictures or sounds.
QStringList PagePictureFiles(const TStepList& book);
QStringList NarrationFiles(const TStepList& book);

// Their file names alone, as a project or a published book stores them.
QStringList FileNames(const QStringList& files);

}  // namespace lc
