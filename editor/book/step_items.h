#pragma once

#include "editor/book/vect_item.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace lc {

class VectDocument;

// One page of the book ("step"): its picture, sound, timing, transition,
// description and annotation objects. Object i of the editor view belongs to item i
// of FVectList while the page is shown.
class TStepItems {
 public:
  std::vector<std::shared_ptr<TvectItem>> FVectList;
  QString FPath;      // page picture in the working folder
  QString FPlayName;  // page sound; empty when there is none
  std::int32_t FPlayTime = 0;
  std::int32_t FRetainTime = 3;
  std::int32_t FEffectIndex = 1;
  std::int32_t FTransitionTime = 2;
  QString FDescription = QStringLiteral("Description");

  bool AddVect(std::shared_ptr<TvectItem> item);
  void ClearVects();
  // Unlinks the item when it is in the list; true in every case.
  bool RemoveVect(const TvectItem* item);
  // Throws std::out_of_range outside 0 .. VectCount() - 1.
  std::shared_ptr<TvectItem> GetVect(int index) const;
  int VectCount() const { return int(FVectList.size()); }

  // Creates every item as an object of the editor view, in list order, on top of
  // what the view holds. When an item cannot be created, the objects made so far
  // are taken out again and the error goes to the caller.
  void ApplyToVect(VectDocument& editor) const;
};

}  // namespace lc
