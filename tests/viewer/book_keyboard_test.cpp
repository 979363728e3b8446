#include "book_fixture.h"
#include "viewer_harness.h"

#include <QTest>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A long book read with the keyboard alone: the slide list is one stop of the tab order.
class BookKeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    book_ = std::make_unique<BookFixture>(NumberedBook(1000, false));
    viewer_ = std::make_unique<ViewerHarness>(QSize(1280, 900));
    QUrl url = QUrl::fromLocalFile(book_->htmlPath());
    url.setFragment(QStringLiteral("page=10"));
    ASSERT_TRUE(viewer_->LoadUrl(url));
    ASSERT_TRUE(
        viewer_->WaitFor("window.LeafcastViewer && LeafcastViewer.state && LeafcastViewer.state().ready", 30000));
    viewer_->Eval("LeafcastViewer.pause()");
    ASSERT_TRUE(viewer_->WaitFor("!LeafcastViewer.state().transitioning"));
    QWidget* keys = viewer_->view().focusProxy() ? viewer_->view().focusProxy() : &viewer_->view();
    viewer_->view().activateWindow();
    keys->setFocus();
  }
  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { viewer_->Key(key, modifiers); }
  // The focused element: the page of a slide entry ("slide 12"), else its label.
  QString Focused() {
    return viewer_
        ->Eval(
            "(function(){var n=document.activeElement;"
            "if (n.classList.contains('lcv-slide-button')) return 'slide ' + (+n.getAttribute('data-index') + 1);"
            "return n.getAttribute('aria-label') || n.tagName;})()")
        .toString();
  }
  int Page() {
    viewer_->WaitFor("!LeafcastViewer.state().transitioning");
    return viewer_->Eval("LeafcastViewer.state().page").toInt();
  }

  std::unique_ptr<BookFixture> book_;
  std::unique_ptr<ViewerHarness> viewer_;
};

TEST_F(BookKeyboardTest, PlayIsAFewTabsAwayWhateverTheLengthOfTheBook) {
  QStringList reached;
  for (int tabs = 1; tabs <= 30; ++tabs) {
    Press(Qt::Key_Tab);
    reached << Focused();
    if (reached.last() == "Play") break;
  }
  EXPECT_EQ(reached.last(), "Play") << reached.join(", ").toStdString();
  EXPECT_LE(reached.size(), 8) << reached.join(", ").toStdString();
  // The one stop of the list is the entry of the page read.
  EXPECT_EQ(reached.filter(QStringLiteral("slide ")), QStringList{"slide 10"}) << reached.join(", ").toStdString();
  // Back again: one stop in the list, then out of it.
  QStringList back;
  for (int i = 0; i < reached.size() - 1; ++i) {
    Press(Qt::Key_Tab, Qt::ShiftModifier);
    back << Focused();
  }
  EXPECT_EQ(back.filter(QStringLiteral("slide ")), QStringList{"slide 10"}) << back.join(", ").toStdString();
  EXPECT_TRUE(viewer_->Errors().isEmpty()) << viewer_->Errors().join("\n").toStdString();
}

// Inside the list the keys move the focus as in any list box, without turning the book;
// Enter chooses. The entry in focus is told apart from the page read.
TEST_F(BookKeyboardTest, TheArrowKeysMoveInsideTheSlideListAndEnterChooses) {
  viewer_->Eval("document.querySelector('.lcv-slide-button[aria-selected=\"true\"]').focus()");
  ASSERT_EQ(Focused(), "slide 10");
  struct Step {
    Qt::Key key;
    const char* focused;
  };
  for (const Step& step :
       {Step{Qt::Key_Down, "slide 11"}, Step{Qt::Key_Down, "slide 12"}, Step{Qt::Key_Up, "slide 11"},
        Step{Qt::Key_End, "slide 1000"}, Step{Qt::Key_Home, "slide 1"}, Step{Qt::Key_Up, "slide 1"},
        Step{Qt::Key_PageDown, "slide"}, Step{Qt::Key_Home, "slide 1"}, Step{Qt::Key_Down, "slide 2"}}) {
    Press(step.key);
    EXPECT_TRUE(Focused().startsWith(QLatin1String(step.focused)))
        << step.focused << " wanted, " << Focused().toStdString();
    if (step.key == Qt::Key_PageDown) {
      EXPECT_NE(Focused(), "slide 1");
    }
    EXPECT_EQ(Page(), 10) << "the book turned on " << step.focused;
  }
  // The list scrolled to the entry in focus.
  EXPECT_TRUE(viewer_
                  ->Eval("(function(){var list=document.querySelector('.lcv-slides').getBoundingClientRect(),"
                         "r=document.activeElement.getBoundingClientRect();"
                         "return r.top >= list.top && r.bottom <= list.bottom;})()")
                  .toBool());
  const char look[] = "(function(n){var s=getComputedStyle(n);return [s.outlineStyle, s.boxShadow];})(%1)";
  const QStringList focused = viewer_->Eval(QString::fromLatin1(look).arg("document.activeElement")).toStringList();
  const QStringList current =
      viewer_->Eval(QString::fromLatin1(look).arg("document.querySelector('.lcv-slide-button[aria-current=\"page\"]')"))
          .toStringList();
  ASSERT_EQ(focused.size(), 2);
  ASSERT_EQ(current.size(), 2);
  EXPECT_NE(focused[0], "none") << "the entry in focus shows no ring";
  EXPECT_EQ(focused[1], "none") << "the entry in focus looks like the page read";
  EXPECT_EQ(current[0], "none") << "the page read looks focused";
  EXPECT_NE(current[1], "none") << "the page read is not marked";
  SaveScreenshot(viewer_->Grab(), "slide_list_focus");
  Press(Qt::Key_Return);
  EXPECT_EQ(Page(), 2);
  EXPECT_EQ(
      viewer_->Eval("document.querySelector('.lcv-slide-button[aria-selected=\"true\"]').getAttribute('data-index')")
          .toString(),
      "1");
  // Away from the list and back: its stop is the page read.
  viewer_->Eval("LeafcastViewer.goTo(40)");
  EXPECT_EQ(Page(), 40);
  Press(Qt::Key_Tab);
  Press(Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(Focused(), "slide 40");
  EXPECT_TRUE(viewer_->Errors().isEmpty()) << viewer_->Errors().join("\n").toStdString();
}

}  // namespace
