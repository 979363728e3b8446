#pragma once

#include <QString>

namespace lc {
class TStepItems;
class TStepList;
}  // namespace lc

// Where the narrations of a book live in the working folder's music folder.
namespace narration {

// "Slide k.wav": the recording of page index k until it is encoded.
QString RecordingFile(const QString& musicDir, int index);

// "Slide k.mp3" for page index k. Once pages have been moved that name may belong to
// another page's narration; then the first of "Slide k (2).mp3", "Slide k (3).mp3", ...
// that no other page uses, so a new narration never replaces someone else's.
QString NarrationFile(const QString& musicDir, int index, const lc::TStepList& book, const lc::TStepItems& page);

// True when a page of the book other than `page` names `file` as its narration.
bool UsedByOtherPage(const QString& file, const lc::TStepList& book, const lc::TStepItems& page);

// After a page's narration `old` was replaced by `now`: removes `old` when it is another
// file of the same folder that no other page uses.
void RemoveReplacedNarration(const QString& old, const QString& now, const lc::TStepList& book,
                             const lc::TStepItems& page);

// Copies `source` over `target` so that `target` is either the old or the whole new file.
// Copying a file onto itself leaves it as it is. Returns what went wrong, or nothing.
QString ReplaceWithCopy(const QString& source, const QString& target);

}  // namespace narration
