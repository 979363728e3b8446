/*
 * Collects the distinct, non-empty file paths a book's pages name, in page order, through one
 * template over a TStepItems member pointer. It also cuts such paths down to bare file names.
 */
#include "editor/book/book_files.h"

#include "editor/book/step_list.h"

#include <QFileInfo>

namespace lc {

namespace {

template <class Field>
QStringList Named(const TStepList& book, Field field) {
  QStringList files;
  for (const auto& step : book.FSteps) {
    const QString& file = (*step).*field;
    // contains compares with letter case, so paths differing only in case count as two files.
    if (!file.isEmpty() && !files.contains(file)) files << file;
  }
  return files;
}

}  // namespace

QStringList PagePictureFiles(const TStepList& book) { return Named(book, &TStepItems::FPath); }

QStringList NarrationFiles(const TStepList& book) { return Named(book, &TStepItems::FPlayName); }

QStringList FileNames(const QStringList& files) {
  QStringList names;
  for (const QString& file : files) names << QFileInfo(file).fileName();
  return names;
}

}  // namespace lc
