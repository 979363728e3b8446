/*
 * Drives the main window's editor view with mouse, key and leave events on a page built by
 * AnnotationFixture. It checks how the view's objects, the page's entries, the selection-bound
 * tool bar and the form's modified flag follow those events. OverlappingBoxes seeds the page with
 * two unfilled boxes that overlap, so one point can hit both. Most tests map page points to
 * viewport points with At. The press test passes raw viewport points instead.
 */
#include "editor/book/step_items.h"
#include "tests/editor/book/book_items.h"
#include "tests/editor/mainwindow/annotation_fixture.h"

#include <QAction>
#include <QFrame>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTest>
#include <QToolButton>

namespace {

using AnnotationMouseTest = AnnotationFixture;
using namespace lc;
using namespace view_events;

// Two unfilled rectangles drawn one over the other.
class OverlappingBoxes : public AnnotationFixture {
 protected:
  void SetUp() override {
    // Box 0 has its left and top at 20,20 and box 1 at 100,80. The point (150,120) lies inside
    // both, and (380,20) lies outside both.
    FPageItems = {MakeItem(VectKind::Box, 20, 20, 200, 150), MakeItem(VectKind::Box, 100, 80, 300, 250)};
    // Both boxes start unfilled, so any Cross fill seen while the button is held can only come
    // from the view itself.
    for (const auto& item : FPageItems) item->FBrushStyle = VectFill::Clear;
  }
  // StartWithPage adds these entries to the page before showing it, so the view builds its two
  // objects from them, in this order.
  Tfrmleafcast& Open() { return StartWithPage(FPageItems); }
  std::vector<std::shared_ptr<TvectItem>> FPageItems;
};

TEST_F(OverlappingBoxes, AClickInsideBothPicksTheLaterOneAndLeavesBothUnfilled) {
  Tfrmleafcast& form = Open();
  // The button stays down here, so the Cross fill is checked mid-click and the checks after the
  // release show it went again.
  Press(Surface(), At(150, 120));
  EXPECT_EQ(Object(1).brushStyle(), VectFill::Cross) << "grabbable inside while the button is held";
  Release(Surface(), At(150, 120));
  // The selection goes to index 1, the object added later, although the point is inside both
  // boxes.
  EXPECT_TRUE(Doc().isSelected(Doc().handleAt(1)));
  EXPECT_FALSE(Doc().isSelected(Doc().handleAt(0)));
  EXPECT_EQ(Object(0).brushStyle(), VectFill::Clear);
  EXPECT_EQ(Object(1).brushStyle(), VectFill::Clear);
  // The tool bar shows while an object is selected, and the click outside below hides it again.
  EXPECT_FALSE(form.pnlToolBar->isHidden());

  Click(Surface(), At(380, 20));  // outside both
  EXPECT_EQ(Doc().selectionCount(), 0);
  EXPECT_TRUE(form.pnlToolBar->isHidden());
}

TEST_F(OverlappingBoxes, AnUnfilledBoxIsDraggedFromInsideAndItsEntryFollows) {
  Tfrmleafcast& form = Open();
  // Cleared first, so that only the drag can set it again.
  form.FModified = false;
  // The drag starts at (250,200), which is inside box 1 only, and moves by (10,30). So box 1's
  // left and top of 100,80 become 110,110, which are stored as text in its entry.
  Drag(Surface(), At(250, 200), At(260, 230));
  EXPECT_EQ(QStringList({FPageItems[1]->FLeft, FPageItems[1]->FTop}), QStringList({"110", "110"}));
  EXPECT_EQ(FPageItems[1]->FBrushStyle, VectFill::Clear) << "the grab-inside fill is never stored";
  // Box 0 was not hit, so its entry keeps its left of 20.
  EXPECT_EQ(FPageItems[0]->FLeft, "20");
  EXPECT_TRUE(form.FModified);
}

TEST_F(OverlappingBoxes, AReleaseWithNothingSelectedLeavesEveryObjectAlone) {
  Tfrmleafcast& form = Open();
  // These flags are set straight on the view object, so a release with nothing selected must not
  // rewrite any object's style.
  const int custom = VectStyle::Selectable | VectStyle::Visible;
  Object(0).setStyleFlags(custom);
  Click(Surface(), At(380, 20));
  EXPECT_EQ(Doc().selectionCount(), 0);
  EXPECT_EQ(Object(0).styleFlags(), custom);

  // Nor does it fail once the first handles are gone.
  Click(Surface(), At(20, 20));
  // The click at (20,20), box 0's corner, selected it, and cutting it leaves a single object. The
  // next empty click must then cope with a handle that no longer exists.
  form.actCutExecute();
  ASSERT_EQ(Doc().objectCount(), 1);
  Click(Surface(), At(380, 20));
  EXPECT_EQ(Doc().objectCount(), 1);
}

TEST_F(AnnotationMouseTest, OnlyALeftPressCountsForAClick) {
  Tfrmleafcast& form = StartWithPage();
  // These are viewport points, not mapped by At. A right press leaves FDownX and FDownY at -1,
  // which marks that no left press is recorded.
  Press(Surface(), QPointF(40, 30), Qt::RightButton);
  EXPECT_EQ(form.FDownX, -1);
  EXPECT_EQ(form.FDownY, -1);
  Release(Surface(), QPointF(40, 30), Qt::RightButton);
  // A left press records the viewport point as given, so 40,30 come back unchanged.
  Press(Surface(), QPointF(40, 30));
  EXPECT_EQ(form.FDownX, 40);
  EXPECT_EQ(form.FDownY, 30);
  Release(Surface(), QPointF(40, 30));
}

TEST_F(AnnotationMouseTest, EntriesFollowWhatIsDoneInTheView) {
  Tfrmleafcast& form = StartWithPage();
  Draw(form.actText, {50, 50}, {250, 120});
  ASSERT_EQ(FPage->VectCount(), 1);
  const std::shared_ptr<TvectItem> note = FPage->GetVect(0);

  // Typing into the box reaches its entry at once.
  form.FModified = false;
  // A double click inside the text box opens an inline QPlainTextEdit under the viewport. The loop
  // keeps the last visible one it finds.
  DoubleClick(Surface(), At(100, 80));
  QPlainTextEdit* typing = nullptr;
  for (QPlainTextEdit* editor : Surface()->findChildren<QPlainTextEdit*>())
    if (editor->isVisible()) typing = editor;
  ASSERT_NE(typing, nullptr);
  typing->setPlainText(QStringLiteral("Look here"));
  // Ctrl+Return ends the typing, and the text and the modified flag reach the form at once.
  QTest::keyClick(typing, Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(note->FText, "Look here");
  EXPECT_TRUE(form.FModified);

  // A change the view makes without telling anyone ...
  Object(0).setText(QStringLiteral("set directly"));
  EXPECT_EQ(note->FText, "Look here");

  // ... is in the entries once the pointer leaves the view.
  QEvent leave(QEvent::Leave);
  // A Leave event on the viewport makes the form copy the objects back into their entries.
  QApplication::sendEvent(Surface(), &leave);
  EXPECT_EQ(note->FText, "set directly");
}

// Choosing another page leaves nothing selected: the tool bar goes and the object
// commands wait for a new selection.
TEST_F(OverlappingBoxes, ShowingAnotherPageEndsTheSelection) {
  Tfrmleafcast& form = Open();
  // A second page gives the page list an index 1 to choose. The variable itself is not used
  // afterwards.
  const std::shared_ptr<TStepItems> second = AddPage(form, QStringLiteral("2.png"));
  // The click at box 0's corner selects it, so the tool bar shows and the object commands are
  // enabled before the page changes.
  Click(Surface(), At(20, 20));
  ASSERT_FALSE(form.pnlToolBar->isHidden());
  ASSERT_TRUE(form.actDeleteObj->isEnabled());
  // Choosing page 1 goes through the same handler that a click on the list uses.
  form.ievMleftImageSelect(1);
  EXPECT_TRUE(form.pnlToolBar->isHidden());
  EXPECT_FALSE(form.actDeleteObj->isEnabled());
  EXPECT_FALSE(form.btnSetLineColor->isEnabled());
  (void)second;
}

TEST_F(AnnotationMouseTest, ProgressOfAPictureEndsAtZero) {
  Tfrmleafcast& form = StartWithPage();
  // Starting at 40 means both later steps make a visible change.
  form.pbView->setValue(40);
  form.ievPreviewProgress(60);
  EXPECT_EQ(form.pbView->value(), 60);
  // A report of 100 resets the bar to 0 instead of leaving it full.
  form.ievPreviewProgress(100);
  EXPECT_EQ(form.pbView->value(), 0);
}

}  // namespace
