/*
 * Checks that FindStep matches a step's path while ignoring A-Z letter case and blanks around
 * either the stored path or the query. It returns null for an unknown, empty or longer name, and
 * SameStepPath leaves the case of other letters alone.
 */
#include "editor/rules/find_step.h"

#include "editor/book/step_list.h"

#include <gtest/gtest.h>

namespace lc {
namespace {

TEST(FindStep, MatchesIgnoringLetterCaseAndSurroundingBlanks) {
  TStepList steps;
  for (const char* path :
       {"/work/files/normalpic/1.jpg", "/work/files/normalpic/2.JPG", " /work/files/normalpic/3.jpg\t"}) {
    auto step = std::make_shared<TStepItems>();
    step->FPath = QString::fromLatin1(path);
    steps.AddStep(step);
  }
  struct Case {
    const char* name;
    // An index into steps, in the order the steps were added.
    int expected;  // -1: none
  };
  const Case cases[] = {
      {"/work/files/normalpic/1.jpg", 0},   {"/WORK/Files/NormalPic/1.JPG", 0},  {"  /work/files/normalpic/2.jpg  ", 1},
      {"/work/files/normalpic/3.jpg", 2},   {"/work/files/normalpic/4.jpg", -1}, {"", -1},
      {"/work/files/normalpic/1.jpgx", -1},
  };
  for (const Case& c : cases) {
    const auto found = FindStep(steps, QString::fromLatin1(c.name));
    if (c.expected < 0)
      EXPECT_EQ(found, nullptr) << c.name;
    else
      EXPECT_EQ(found, steps.GetStep(c.expected)) << c.name;
  }
  // Only A-Z change case: other letters must match as they are.
  EXPECT_FALSE(SameStepPath(QStringLiteral("Ä.jpg"), QStringLiteral("ä.jpg")));
}

}  // namespace
}  // namespace lc
