#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class TModalJob;

namespace lc {
class TStepList;
class ThumbListView;
}  // namespace lc

// What AddPageImages works on: the main window's book and its page list.
struct TPageImagesTarget {
  lc::TStepList& FStepList;
  lc::ThumbListView& ievMleft;
  // The current text of the page description; every new page starts with it.
  QString Description;
  // The main window's part once all pages are in: clear the description, show page 1,
  // bring the tool bars and commands up to date.
  std::function<void()> AfterAdding;
  // Called after each run of pages that went in together, with the number of pages in the
  // list, so the window can show them as they come.
  std::function<void(int Added)> PagesAdded = {};
  // Asked between pages and every few milliseconds while a thumbnail is made: true ends the
  // adding there (the user cancelled); the pages that are in stay.
  std::function<bool()> Stopped = {};
};

// Makes one page and one thumbnail per accepted picture of Files, in list order, and answers
// how many went in. The pictures are read and their thumbnails made on the page pool, away
// from the window thread; the pages go into the book and the list on the window thread, in
// order, as their thumbnails come, while the thread handles its events (the caller keeps the
// user's commands away meanwhile). No picture passes through the editor view, and the page it
// shows (FCurrentStep) is left to the main window, which shows page 1.
int AddPageImages(const QStringList& Files, TPageImagesTarget& Target);
// The same as a part of `Job`, which waits for the thumbnails.
int AddPageImages(const QStringList& Files, TPageImagesTarget& Target, TModalJob& Job);
