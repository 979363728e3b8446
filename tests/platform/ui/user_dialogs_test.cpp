/*
 * Checks three things. First, how pipe-separated description and pattern strings become Qt name
 * filters. Second, what the scripted dialogs answer and log when nothing is queued. Third, how the
 * Qt message box turns each pressed button, or a close by Escape, into a MessageAnswer.
 * ShowMessage blocks until its box closes, so each Qt case first queues a zero-delay timer. The
 * timer fires inside the box's own event loop, finds the box as the active modal widget and
 * answers it.
 */
#include "platform/ui/qt_user_dialogs.h"
#include "platform/ui/scripted_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

TEST(QtFileFilterTest, PairsBecomeQtFilters) {
  struct Case {
    const char* pairs;
    const char* filter;
  };
  // Pairs split at '|', and a pair's patterns split at ';' with spaces trimmed, so "*.jpg;*.jpeg;
  // *.png" becomes "*.jpg *.jpeg *.png". Pairs are joined with ";;". An empty description takes
  // the patterns as its text. A missing pattern, or a description with no partner, empties the
  // whole filter.
  const Case cases[] = {
      {"PDF File|*.pdf", "PDF File (*.pdf)"},
      {"All File(*.*)|*.*", "All File(*.*) (*.*)"},
      {"Image File|*.jpg;*.jpeg; *.png|All|*.*", "Image File (*.jpg *.jpeg *.png);;All (*.*)"},
      {"|*.mp3", "*.mp3 (*.mp3)"},
      {"No patterns|", ""},
      {"Dangling description", ""},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(QtFileFilter(QString::fromUtf8(c.pairs)), QString::fromUtf8(c.filter)) << c.pairs;
}

// With nothing queued, the answer is the most cautious one the buttons allow: Ok when only Ok is
// offered, No for YesNo, and Cancel whenever Cancel exists.
TEST(ScriptedDialogsTest, EmptyQueuesGiveTheCautiousAnswer) {
  ScriptedDialogs dialogs;
  EXPECT_EQ(dialogs.ShowMessage(nullptr, "t", "c", MessageButtons::Ok, MessageIcon::None), MessageAnswer::Ok);
  EXPECT_EQ(dialogs.ShowMessage(nullptr, "t", "c", MessageButtons::YesNo, MessageIcon::None), MessageAnswer::No);
  EXPECT_EQ(dialogs.ShowMessage(nullptr, "t", "c", MessageButtons::YesNoCancel, MessageIcon::None),
            MessageAnswer::Cancel);
  EXPECT_TRUE(dialogs.OpenFileNames(nullptr, {}).isEmpty());
  EXPECT_FALSE(dialogs.ColorChoice(nullptr, Qt::red).has_value());

  // A queued answer overrides the cautious default for the next box.
  dialogs.MessageAnswers = {MessageAnswer::Yes};
  EXPECT_EQ(dialogs.ShowMessage(nullptr, "q", "c", MessageButtons::YesNo, MessageIcon::Question), MessageAnswer::Yes);
  // Six entries, because every call above is logged, the file and colour requests included, and
  // the newest entry carries this call's text and icon.
  ASSERT_EQ(dialogs.Log.size(), 6u);
  EXPECT_EQ(dialogs.Log.back().Text, "q");
  EXPECT_EQ(dialogs.Log.back().Icon, MessageIcon::Question);
}

namespace {

// Presses a button of the message box once it is open; an empty role closes it the
// way the window manager would.
void AnswerNextBox(std::optional<QMessageBox::StandardButton> button) {
  // Zero-delay timer runs once events are processed, which first happens inside the box's modal
  // loop; the ASSERT only returns from the lambda.
  QTimer::singleShot(0, [button] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    if (button)
      box->button(*button)->click();
    else
      QTest::keyClick(box, Qt::Key_Escape);
  });
}

}  // namespace

TEST(QtUserDialogsTest, EveryButtonGivesItsAnswer) {
  struct Case {
    MessageButtons buttons;
    std::optional<QMessageBox::StandardButton> pressed;
    MessageAnswer answer;
  };
  // The nullopt rows check the close answer for each button set: Ok alone gives Ok, OkCancel and
  // YesNoCancel give Cancel, YesNo gives No.
  const Case cases[] = {
      {MessageButtons::Ok, QMessageBox::Ok, MessageAnswer::Ok},
      {MessageButtons::Ok, std::nullopt, MessageAnswer::Ok},
      {MessageButtons::OkCancel, QMessageBox::Cancel, MessageAnswer::Cancel},
      {MessageButtons::OkCancel, std::nullopt, MessageAnswer::Cancel},
      {MessageButtons::YesNo, QMessageBox::Yes, MessageAnswer::Yes},
      {MessageButtons::YesNo, QMessageBox::No, MessageAnswer::No},
      {MessageButtons::YesNo, std::nullopt, MessageAnswer::No},
      {MessageButtons::YesNoCancel, QMessageBox::No, MessageAnswer::No},
      {MessageButtons::YesNoCancel, std::nullopt, MessageAnswer::Cancel},
  };
  // One QtUserDialogs serves all cases; each case arms its own timer right before the blocking
  // call, since one timer answers exactly one box.
  QtUserDialogs dialogs;
  for (const Case& c : cases) {
    AnswerNextBox(c.pressed);
    EXPECT_EQ(dialogs.ShowMessage(nullptr, "text", "caption", c.buttons, MessageIcon::Question), c.answer)
        << int(c.buttons) << " " << (c.pressed ? int(*c.pressed) : -1);
  }
}

TEST(QtUserDialogsTest, BoxShowsCaptionTextIconAndStaysOnTop) {
  QtUserDialogs dialogs;
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  bool onTop = false;
  // Capturing locals by reference holds because the lambda runs and finishes inside ShowMessage,
  // before these variables are read or leave scope.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    title = box->windowTitle();
    text = box->text();
    icon = box->icon();
    onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    // Accepting closes the box so ShowMessage can return.
    box->accept();
  });
  // Text comes before caption. The last argument is the one the onTop check reads, and the Error
  // icon must show as QMessageBox::Critical.
  dialogs.ShowMessage(nullptr, "It broke", "Leafcast", MessageButtons::Ok, MessageIcon::Error, true);
  EXPECT_EQ(title, "Leafcast");
  EXPECT_EQ(text, "It broke");
  EXPECT_EQ(icon, QMessageBox::Critical);
  EXPECT_TRUE(onTop);
}
