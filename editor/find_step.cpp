/*
 * Finds a book step by its path, matching paths that differ only in blanks at their ends or in the
 * case of ASCII letters.
 */
#include "editor/find_step.h"

#include "editor/book/step_list.h"

namespace lc {
namespace {

QString LowerTrimmed(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    // Every code unit up to 32 counts as blank, tabs and line breaks too.
    while (first < last && text.at(first).unicode() <= 32)
        ++first;
    while (last > first && text.at(last - 1).unicode() <= 32)
        --last;
    QString result = text.mid(first, last - first);
    // Only A to Z are lowered; other letters keep their case.
    for (QChar& c : result)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    return result;
}

} // namespace

bool SameStepPath(const QString& a, const QString& b)
{
    return LowerTrimmed(a) == LowerTrimmed(b);
}

std::shared_ptr<TStepItems> FindStep(const TStepList& steps, const QString& fileName)
{
    // The first match in list order wins; none gives nullptr.
    for (const auto& step : steps.FSteps)
        if (SameStepPath(step->FPath, fileName))
            return step;
    return nullptr;
}

} // namespace lc
