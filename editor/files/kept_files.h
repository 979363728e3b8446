#pragma once

#include <QStringList>
#include <QTemporaryDir>

#include <vector>

// Keeps some files through the emptying of the folder they lie in: the constructor moves
// them into a holding folder, the destructor moves them back to where they were, making
// their folders again if need be. Files that do not exist are left out.
class KeptFiles {
 public:
  // `holder` is the folder in which the holding folder is made; on the files' own
  // disk, so that moving them is a rename.
  KeptFiles(const QStringList& files, const QString& holder);
  ~KeptFiles();
  KeptFiles(const KeptFiles&) = delete;
  KeptFiles& operator=(const KeptFiles&) = delete;

 private:
  struct Kept {
    QString Original;
    QString Held;
  };
  QTemporaryDir FHolding;
  std::vector<Kept> FFiles;
};
