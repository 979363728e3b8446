/*
 * Looks up a step in a step list by its picture path.
 */
#include "editor/rules/find_step.h"

#include "common/text_helpers.h"
#include "editor/book/step_list.h"

namespace lc {

bool SameStepPath(const QString& a, const QString& b) {
  return common::LowerTrim(a.toStdString()) == common::LowerTrim(b.toStdString());
}

// A linear scan: when two steps have the same path, the earliest one in FSteps wins.
std::shared_ptr<TStepItems> FindStep(const TStepList& steps, const QString& fileName) {
  for (const auto& step : steps.FSteps)
    if (SameStepPath(step->FPath, fileName)) return step;
  return nullptr;
}

}  // namespace lc
