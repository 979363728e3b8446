// The list box and the number box report the user's own changes as Click, and never the
// program's: the window stores a choice when it is clicked, and must not store one when it
// shows a page's settings. Click comes once the new choice is in place.
#include "editor/widgets/click_list_box.h"
#include "editor/widgets/up_down_box.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <vector>

namespace {

class ClickListBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    list.addItems({"Fade", "Push", "Wipe", "Zoom"});
    list.resize(200, 150);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QObject::connect(&list, &ClickListBox::Click, [this] { rowsAtClick.push_back(list.currentRow()); });
  }

  QPoint CentreOf(int row) const { return list.visualItemRect(list.item(row)).center(); }

  ClickListBox list;
  std::vector<int> rowsAtClick;
};

TEST_F(ClickListBoxTest, TheUsersPicksAreClicksAndTheProgramsAreNot) {
  list.setCurrentRow(2);
  list.setCurrentRow(0);
  EXPECT_TRUE(rowsAtClick.empty()) << "the program chose a row";

  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, CentreOf(1));
  QTest::keyClick(&list, Qt::Key_Down);
  QTest::keyClick(&list, Qt::Key_End);
  EXPECT_EQ(rowsAtClick, (std::vector<int>{1, 2, 3}));

  // A key that moves nothing is no choice.
  QTest::keyClick(&list, Qt::Key_Down);
  list.setCurrentRow(0);
  QTest::keyClick(&list, Qt::Key_Up);
  EXPECT_EQ(rowsAtClick, (std::vector<int>{1, 2, 3}));
}

TEST_F(ClickListBoxTest, ThePointerIsReportedWhereItIsOverTheItems) {
  QSignalSpy moves(&list, &ClickListBox::MouseMove);
  QTest::mouseMove(list.viewport(), CentreOf(2));
  ASSERT_TRUE(moves.count() > 0 || moves.wait());
  EXPECT_EQ(moves.last().at(0).toPoint(), CentreOf(2));
}

TEST(UpDownBoxTest, StepsAreClicksAndTypingOrSettingIsNot) {
  UpDownBox box;
  box.setRange(0, 99);
  box.setValue(5);
  std::vector<int> valuesAtClick;
  QObject::connect(&box, &UpDownBox::Click, [&] { valuesAtClick.push_back(box.value()); });

  QTest::keyClick(&box, Qt::Key_Up);
  QTest::keyClick(&box, Qt::Key_Down);
  QTest::keyClick(&box, Qt::Key_Down);
  QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(&box, &wheel);
  EXPECT_EQ(valuesAtClick, (std::vector<int>{6, 5, 4, 5}));

  box.setValue(40);
  box.selectAll();
  QTest::keyClicks(&box, "12");
  EXPECT_EQ(box.value(), 12);
  EXPECT_EQ(valuesAtClick.size(), 4u) << "typing and setting the value are no steps";
}

}  // namespace
