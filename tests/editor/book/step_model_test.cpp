#include "editor/book/step_list.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace lc {
namespace {

TEST(BookModel, NewPagesAndObjectsStartWithTheirDefaults) {
  const TvectItem item;
  EXPECT_EQ(item.FKind, 0);
  EXPECT_EQ(item.FEndShape, 0);
  EXPECT_EQ(item.FFontName, QStringLiteral("Arial"));
  EXPECT_EQ(item.FTransparency, 255);
  EXPECT_TRUE(item.FLeft.isEmpty());
  EXPECT_TRUE(item.FRight.isEmpty());
  EXPECT_TRUE(item.FFontHeight.isEmpty());
  EXPECT_TRUE(item.FLineWidth.isEmpty());
  EXPECT_EQ(item.FBrushColor, 0);

  const TStepItems step;
  EXPECT_EQ(step.FRetainTime, 3);
  EXPECT_EQ(step.FEffectIndex, 1);
  EXPECT_EQ(step.FTransitionTime, 2);
  EXPECT_EQ(step.FPlayTime, 0);
  EXPECT_EQ(step.FDescription, QStringLiteral("Description"));
  EXPECT_TRUE(step.FPath.isEmpty());
  EXPECT_EQ(step.VectCount(), 0);
}

TEST(BookModel, RemovingUnlinksOnlyWhatIsThereAndAlwaysAnswersTrue) {
  TStepItems step;
  auto a = std::make_shared<TvectItem>();
  auto b = std::make_shared<TvectItem>();
  const TvectItem stranger;
  EXPECT_TRUE(step.AddVect(a));
  EXPECT_TRUE(step.AddVect(b));
  EXPECT_TRUE(step.RemoveVect(&stranger));
  EXPECT_EQ(step.VectCount(), 2);
  EXPECT_TRUE(step.RemoveVect(a.get()));
  ASSERT_EQ(step.VectCount(), 1);
  EXPECT_EQ(step.GetVect(0), b);
  EXPECT_THROW(step.GetVect(1), std::out_of_range);
  EXPECT_THROW(step.GetVect(-1), std::out_of_range);

  // Unlinked entries are not destroyed while someone still holds them.
  std::weak_ptr<TvectItem> watch = b;
  step.ClearVects();
  EXPECT_FALSE(watch.expired());
  b.reset();
  EXPECT_TRUE(watch.expired());
}

// Pages are named by letters so that a table can state the order after a move.
class StepListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"a", "b", "c", "d"}) {
      auto step = std::make_shared<TStepItems>();
      step->FPath = QString::fromLatin1(name);
      list.AddStep(step);
    }
  }

  QString order() const {
    QString text;
    for (const auto& step : list.FSteps) text += step->FPath;
    return text;
  }

  TStepList list;
};

TEST_F(StepListTest, MoveStepTakesOutAndInsertsAtTheTarget) {
  struct Case {
    int from;
    int to;
    const char* order;
  };
  const Case cases[] = {
      {0, 2, "bcad"},  {3, 0, "dabc"}, {1, 1, "abcd"},
      {0, 3, "bcda"},  {0, 4, "bcda"},  // the page count stands for the end
      {2, 99, "abdc"},
  };
  for (const Case& c : cases) {
    list.ClearSteps();
    SetUp();
    list.MoveStep(c.from, c.to);
    EXPECT_EQ(order(), QString::fromLatin1(c.order)) << c.from << "->" << c.to;
  }
}

TEST_F(StepListTest, BadIndicesAreErrorsAndChangeNothing) {
  EXPECT_THROW(list.MoveStep(4, 0), std::out_of_range);
  EXPECT_THROW(list.MoveStep(-1, 0), std::out_of_range);
  EXPECT_THROW(list.MoveStep(0, -1), std::out_of_range);
  EXPECT_THROW(list.GetStep(4), std::out_of_range);
  EXPECT_EQ(order(), QStringLiteral("abcd"));

  const TStepItems stranger;
  EXPECT_TRUE(list.RemoveStep(&stranger));
  EXPECT_EQ(list.StepCount(), 4);
  EXPECT_TRUE(list.RemoveStep(list.GetStep(1).get()));
  EXPECT_EQ(order(), QStringLiteral("acd"));
}

}  // namespace
}  // namespace lc
