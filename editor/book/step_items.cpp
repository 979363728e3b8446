/*
 * Holds a page's annotation objects as shared items in list order and replays them into an editor
 * view, undoing a partial replay on failure.
 */
#include "editor/book/step_items.h"

#include "editor/book/shared_entries.h"
#include "platform/vector/vect_document.h"

namespace lc {

bool TStepItems::AddVect(std::shared_ptr<TvectItem> item) {
  FVectList.push_back(std::move(item));
  return true;
}

void TStepItems::ClearVects() { FVectList.clear(); }

bool TStepItems::RemoveVect(const TvectItem* item) {
  UnlinkEntry(FVectList, item);
  return true;
}

std::shared_ptr<TvectItem> TStepItems::GetVect(int index) const { return EntryAt(FVectList, index); }

void TStepItems::ApplyToVect(VectDocument& editor) const {
  // Objects above this count belong to this call; on failure they are removed from the top down.
  const int before = editor.objectCount();
  try {
    for (int i = 0; i < VectCount(); ++i) GetVect(i)->AddToVect(editor);
  } catch (...) {
    while (editor.objectCount() > before) editor.removeObject(editor.handleAt(editor.objectCount() - 1));
    throw;
  }
}

}  // namespace lc
