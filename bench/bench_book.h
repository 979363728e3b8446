#pragma once

#include "editor/book/step_list.h"
#include "editor/book/user_config_source.h"

#include <QString>
#include <QStringList>

#include <vector>

// A generated book for the publishing benchmarks: A4 pages as the page renderer writes
// them at 125 dots per inch (text, a title bar and a coloured box), each with the objects
// people draw most: a box, an arrow, a numbered label, a note and a small blur over a name.
struct BenchBook {
  lc::TStepList Steps;
  std::vector<UserConfigPageListEntry> PageList;
  QStringList Pictures;
};

// The working folder's sub-folders the pass reads and fills, below `work` (with "/").
void MakeWorkingFolders(const QString& work);

// Writes `count` page pictures into `pageFolder` (made when missing), on all cores.
BenchBook MakeBenchBook(int count, const QString& pageFolder);

// The least any rendering pass must do: decode every page and encode it again at the
// pass's quality into `folder`, with every core at work. Returns the seconds taken.
double MultiCorePassFloor(const QStringList& pages, const QString& folder);
// The same, one page after the other.
double OneCorePassFloor(const QStringList& pages, const QString& folder);
