#include "editor/files/narration_files.h"

#include "editor/book/step_list.h"
#include "platform/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace narration {

namespace {

// Cleaning the joined path removes a doubled slash when musicDir already ends in '/'.
QString SlideFile(const QString& musicDir, const QString& name) {
  return QDir::cleanPath(musicDir + QLatin1Char('/') + name);
}

// Canonical paths see through links but are empty for a file that does not exist yet. That case
// falls back to comparing cleaned absolute paths as text.
bool SameFile(const QString& a, const QString& b) {
  const QString canonicalA = QFileInfo(a).canonicalFilePath();
  if (!canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath()) return true;
  return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

}  // namespace

QString RecordingFile(const QString& musicDir, int index) {
  return SlideFile(musicDir, QStringLiteral("Slide %1.wav").arg(index));
}

bool UsedByOtherPage(const QString& file, const lc::TStepList& book, const lc::TStepItems& page) {
  for (const auto& step : book.FSteps)
    if (step.get() != &page && !step->FPlayName.isEmpty() && SameFile(step->FPlayName, file)) return true;
  return false;
}

QString NarrationFile(const QString& musicDir, int index, const lc::TStepList& book, const lc::TStepItems& page) {
  QString file = SlideFile(musicDir, QStringLiteral("Slide %1.mp3").arg(index));
  // Tries n = 2, 3, … until no other page uses the name; the page may keep its own file. For
  // example, "Slide 4.mp3" used by another page gives "Slide 4 (2).mp3".
  for (int n = 2; UsedByOtherPage(file, book, page); ++n)
    file = SlideFile(musicDir, QStringLiteral("Slide %1 (%2).mp3").arg(index).arg(n));
  return file;
}

void RemoveReplacedNarration(const QString& old, const QString& now, const lc::TStepList& book,
                             const lc::TStepItems& page) {
  // Leaves `old` in place when it is empty, is the same file as `now`, lies in another folder, or
  // is still named by another page.
  if (old.isEmpty() || SameFile(old, now) || QFileInfo(old).absolutePath() != QFileInfo(now).absolutePath() ||
      UsedByOtherPage(old, book, page))
    return;
  QFile::remove(old);
}

QString ReplaceWithCopy(const QString& source, const QString& target) {
  // The whole source is read into memory first. The returned text is empty when nothing went
  // wrong.
  if (SameFile(source, target)) return {};
  std::string data;
  if (!platform::ReadWholeFile(QFile::encodeName(source).toStdString(), data))
    return QStringLiteral("\"%1\" cannot be read.").arg(source);
  return QString::fromStdString(platform::WriteFileAtomically(QFile::encodeName(target).toStdString(), data));
}

}  // namespace narration
