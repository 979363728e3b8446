#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace lc {
class TStepItems;
class TStepList;
class ThumbListView;
class VectView;
}  // namespace lc

// What AddPageImages works on: the main window's book, its page list and editor view.
struct TPageImagesTarget {
    lc::TStepList& FStepList;
    std::shared_ptr<lc::TStepItems>& FCurrentStep;
    lc::ThumbListView& ievMleft;
    lc::VectView& ievPreview;
    // The current text of the page description; every new page starts with it.
    QString Description;
    // The main window's part once all pages are in: clear the description, show page 1,
    // bring the tool bars and commands up to date.
    std::function<void()> AfterAdding;
    // Called with each page's index once the page and its thumbnail are in.
    std::function<void(int)> PageAdded = {};
};

// Makes one page and one thumbnail per accepted picture of Files, in list order.
void AddPageImages(const QStringList& Files, TPageImagesTarget& Target);
