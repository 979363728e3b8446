#include "editor/book/step_items.h"

#include "platform/vector/vect_document.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace lc {

bool TStepItems::AddVect(std::shared_ptr<TvectItem> item)
{
    FVectList.push_back(std::move(item));
    return true;
}

void TStepItems::ClearVects()
{
    FVectList.clear();
}

bool TStepItems::RemoveVect(const TvectItem* item)
{
    const auto it = std::find_if(FVectList.begin(), FVectList.end(),
                                 [item](const auto& entry) { return entry.get() == item; });
    if (it != FVectList.end())
        FVectList.erase(it);
    return true;
}

std::shared_ptr<TvectItem> TStepItems::GetVect(int index) const
{
    if (index < 0 || index >= VectCount())
        throw std::out_of_range("list index out of bounds (" + std::to_string(index) + ")");
    return FVectList[std::size_t(index)];
}

void TStepItems::ApplyToVect(VectDocument& editor) const
{
    const int before = editor.objectCount();
    try {
        for (int i = 0; i < VectCount(); ++i)
            GetVect(i)->AddToVect(editor);
    } catch (...) {
        while (editor.objectCount() > before)
            editor.removeObject(editor.handleAt(editor.objectCount() - 1));
        throw;
    }
}

} // namespace lc
