// Buttons that stand for a command: they run it, follow its state, and show its name as
// their hint when they have none of their own; swatches that run a routine when pressed.
#include "editor/widgets/action_button.h"
#include "editor/widgets/press_filter.h"

#include <QAction>
#include <QFrame>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(BindToActionTest, TheButtonFollowsTheActionFromTheStart) {
  QAction action(QStringLiteral("&Apply to all pages"));
  action.setEnabled(false);
  QPushButton button(QStringLiteral("All"));
  BindToAction(&button, &action);
  EXPECT_FALSE(button.isEnabled()) << "bound to an action that is off";
  EXPECT_EQ(button.text(), "All") << "the button keeps its own caption";
  EXPECT_EQ(button.toolTip(), "Apply to all pages");

  QSignalSpy runs(&action, &QAction::triggered);
  action.setEnabled(true);
  EXPECT_TRUE(button.isEnabled());
  button.click();
  EXPECT_EQ(runs.count(), 1);
  action.setEnabled(false);
  button.click();
  EXPECT_EQ(runs.count(), 1);
}

TEST(BindToActionTest, AButtonWithAHintOfItsOwnKeepsIt) {
  QAction action(QStringLiteral("&Remove"));
  QPushButton button;
  button.setToolTip(QStringLiteral("Remove the chosen attachment"));
  BindToAction(&button, &action);
  EXPECT_EQ(button.toolTip(), "Remove the chosen attachment");
}

TEST(PressFilterTest, EveryButtonsPressRunsTheRoutineAndTheControlStillGetsIt) {
  QPushButton swatch;
  int presses = 0;
  new PressFilter(&swatch, [&presses] { ++presses; });
  QSignalSpy clicks(&swatch, &QPushButton::clicked);

  QTest::mousePress(&swatch, Qt::LeftButton);
  EXPECT_EQ(presses, 1);
  QTest::mouseRelease(&swatch, Qt::LeftButton);
  EXPECT_EQ(presses, 1) << "a release is no press";
  EXPECT_EQ(clicks.count(), 1) << "the press was not taken from the control";
  QTest::mouseClick(&swatch, Qt::RightButton);
  EXPECT_EQ(presses, 2);
}

}  // namespace
