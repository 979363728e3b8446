#pragma once

#include <QString>

#include <memory>

namespace lc {

class TStepItems;
class TStepList;

// The first step whose picture path equals the file name once both are lower-cased
// and trimmed; none when no step has it.
std::shared_ptr<TStepItems> FindStep(const TStepList& steps, const QString& fileName);

// The comparison FindStep makes (LowerTrim of both).
bool SameStepPath(const QString& a, const QString& b);

}  // namespace lc
