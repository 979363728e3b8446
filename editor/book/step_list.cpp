#include "editor/book/step_list.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace lc {

bool TStepList::AddStep(std::shared_ptr<TStepItems> step)
{
    FSteps.push_back(std::move(step));
    return true;
}

void TStepList::ClearSteps()
{
    FSteps.clear();
}

bool TStepList::RemoveStep(const TStepItems* step)
{
    const auto it = std::find_if(FSteps.begin(), FSteps.end(),
                                 [step](const auto& entry) { return entry.get() == step; });
    if (it != FSteps.end())
        FSteps.erase(it);
    return true;
}

std::shared_ptr<TStepItems> TStepList::GetStep(int index) const
{
    if (index < 0 || index >= StepCount())
        throw std::out_of_range("list index out of bounds (" + std::to_string(index) + ")");
    return FSteps[std::size_t(index)];
}

void TStepList::MoveStep(int from, int to)
{
    std::shared_ptr<TStepItems> step = GetStep(from);
    if (to < 0)
        throw std::out_of_range("list index out of bounds (" + std::to_string(to) + ")");
    FSteps.erase(FSteps.begin() + from);
    FSteps.insert(FSteps.begin() + std::min(to, StepCount()), std::move(step));
}

} // namespace lc
