/*
 * Exercises the window's cut, copy, paste, delete, clear, select-all and unselect-all commands on
 * a page of vector objects. Each check covers the page's item list, the vector document shown in
 * the preview and the modified flag together. Every test opens the same three-object page through
 * Open, then drives commands either with QAction::trigger or by calling the Execute handlers
 * directly. A direct call reaches the handler even while its action is disabled, so the handler's
 * own checks decide the outcome. Corners turns the page's list into coordinate strings, so one
 * comparison checks both order and positions.
 */
#include "editor/book/project_writer.h"
#include "editor/book/step_items.h"
#include "platform/vector/vect_clipboard.h"
#include "platform/vector/vect_interaction.h"
#include "tests/editor/book/book_items.h"
#include "tests/editor/mainwindow/annotation_fixture.h"

#include <QAction>
#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QMimeData>
#include <QToolButton>

namespace {

using namespace lc;

// A page with a box, an arrow and a text box, all selected, the view focused.
class EditCommandsTest : public AnnotationFixture {
 protected:
  // Builds a box, an arrow running from 200,150 back to 100,50, and a text box, selects all three
  // and refreshes the edit actions. It then clears FModified so each test sees only its own
  // changes.
  Tfrmleafcast& Open() {
    auto arrow = MakeItem(VectKind::Line, 200, 150, 100, 50);
    arrow->FEndShape = VectEndShape::Arrow;
    auto note = MakeItem(VectKind::TextBox, 220, 200, 380, 260);
    note->FText = QStringLiteral("Remark");
    Tfrmleafcast& form = StartWithPage({MakeItem(VectKind::Box, 10, 10, 60, 40), arrow, note});
    Doc().selectAll();
    form.UpdateEditActions();
    form.FModified = false;
    return form;
  }

  // One "left,top,right,bottom" entry per item of the page's list, in list order.
  QStringList Corners() {
    QStringList all;
    for (const auto& item : FPage->FVectList)
      all << item->FLeft + "," + item->FTop + "," + item->FRight + "," + item->FBottom;
    return all;
  }
};

// Only the box and the arrow are copied, then pasted twice, and each paste lands at the same
// offset from the originals rather than from the previous paste.
TEST_F(EditCommandsTest, PastingTwiceFromOneCopyPutsBothCopiesAtTheSameSpot) {
  Tfrmleafcast& form = Open();
  Doc().unselectAll();
  Doc().select(Doc().handleAt(0));
  Doc().select(Doc().handleAt(1));
  form.UpdateEditActions();
  form.actCopy->trigger();
  EXPECT_TRUE(form.actPaste->isEnabled());
  // Choosing the text tool before pasting shows that paste puts the view back into the select
  // interaction, checked below.
  form.actTextExecute();  // a tool was chosen meanwhile
  form.actPaste->trigger();
  form.actPaste->trigger();
  // Each pasted copy sits 20 right and 20 down from its original: box 10,10,60,40 becomes
  // 30,30,80,60, and arrow 200,150,100,50 becomes 220,170,120,70, for both pastes.
  EXPECT_EQ(Corners(), QStringList({"10,10,60,40", "200,150,100,50", "220,200,380,260", "30,30,80,60", "220,170,120,70",
                                    "30,30,80,60", "220,170,120,70"}));
  ASSERT_EQ(Doc().objectCount(), 7);
  // Document object j maps to the page's vect j, so every pasted object has its own entry rather
  // than sharing one.
  for (int j = 0; j < 7; ++j)
    EXPECT_EQ(VectItemOf(Object(j)), FPage->GetVect(j)) << "object " << j << " carries its own entry";
  EXPECT_EQ(FPage->GetVect(4)->FEndShape, VectEndShape::Arrow);
  // Only the second paste's two objects stay selected; handle 6 is the last of them.
  EXPECT_EQ(Doc().selectionCount(), 2);
  EXPECT_TRUE(Doc().isSelected(Doc().handleAt(6)));
  EXPECT_EQ(View().interaction(), VectInteraction::Select);
  EXPECT_TRUE(form.btnSelect->isChecked());
  EXPECT_TRUE(form.FModified);
}

TEST_F(EditCommandsTest, ObjectsCopiedOnOnePageArePastedOnAnother) {
  Tfrmleafcast& form = Open();
  form.actCopy->trigger();
  // The clipboard outlives the page change: the three objects copied on the first page are pasted
  // onto a second page, while the first keeps its own three.
  const std::shared_ptr<TStepItems> second = AddPage(form, QStringLiteral("2.png"));
  ShowPage(form, second);
  EXPECT_TRUE(form.actPaste->isEnabled()) << "the clipboard still holds the objects";
  form.actPaste->trigger();
  EXPECT_EQ(second->VectCount(), 3);
  EXPECT_EQ(FPage->VectCount(), 3);
  // Order is kept: the text box, third on the first page, is third on the new page with its text.
  EXPECT_EQ(second->GetVect(2)->FText, "Remark");
}

TEST_F(EditCommandsTest, CutObjectsLeaveThePageAndTheSavedProject) {
  Tfrmleafcast& form = Open();
  Doc().unselectAll();
  Doc().select(Doc().handleAt(0));
  Doc().select(Doc().handleAt(2));
  form.UpdateEditActions();
  form.actCut->trigger();
  // Cutting the box and the text box leaves only the arrow.
  EXPECT_EQ(Corners(), QStringList({"200,150,100,50"}));
  EXPECT_EQ(Doc().objectCount(), 1);
  EXPECT_TRUE(form.FModified);
  EXPECT_TRUE(form.actPaste->isEnabled());
  EXPECT_FALSE(form.actCut->isEnabled());
  // With the selection gone, the object tool bar is hidden.
  EXPECT_TRUE(form.pnlToolBar->isHidden());

  const QString file = QString::fromStdString(FTemp / "book.xml");
  SaveProject(form.FStepList, file);
  const std::string saved = ReadFile(file.toStdString());
  std::size_t vects = 0;
  // Counts each "<Vect" in the saved XML; a count of one shows the cut objects are gone from the
  // file, not only from the view.
  for (std::size_t at = saved.find("<Vect"); at != std::string::npos; at = saved.find("<Vect", at + 1)) ++vects;
  EXPECT_EQ(vects, 1u);

  form.actPaste->trigger();
  // Pasted after the arrow, each cut object moves 20 right and down: the box becomes 30,30,80,60
  // and the text box 220,200,380,260 becomes 240,220,400,280.
  EXPECT_EQ(Corners(), QStringList({"200,150,100,50", "30,30,80,60", "240,220,400,280"}));
}

TEST_F(EditCommandsTest, DeleteTakesTheSelectionOutAndRebuildsThePage) {
  Tfrmleafcast& form = Open();
  Doc().unselectAll();
  Doc().select(Doc().handleAt(1));
  form.UpdateEditActions();
  form.actDeleteObj->trigger();
  EXPECT_EQ(Corners(), QStringList({"10,10,60,40", "220,200,380,260"}));
  ASSERT_EQ(Doc().objectCount(), 2);
  // After the arrow at handle 1 is deleted, the handles are renumbered, so the object at index 1
  // again has handle 1 and matches the page's entry 1.
  EXPECT_EQ(Doc().handleAt(1), 1) << "handles follow the page's list again";
  EXPECT_EQ(VectItemOf(Object(1)), FPage->GetVect(1));
  EXPECT_TRUE(form.FModified);
  EXPECT_FALSE(form.actDeleteObj->isEnabled());
}

// Emptying a page is a change: opening another project asks first.
TEST_F(EditCommandsTest, ClearEmptiesThePageStartsNumberingAgainAndCountsAsAChange) {
  Tfrmleafcast& form = Open();
  // A sequence number above 1 shows that Clear starts the numbering again at 1.
  form.FSequenceNo = 7;
  form.ievMleft->setFocus();  // Clear acts wherever the focus is
  form.actClearObj->trigger();
  EXPECT_EQ(FPage->VectCount(), 0);
  EXPECT_EQ(Doc().objectCount(), 0);
  EXPECT_EQ(form.FSequenceNo, 1);
  EXPECT_TRUE(form.FModified);
  // On an empty page, Clear and Select All are disabled.
  EXPECT_FALSE(form.actClearObj->isEnabled());
  EXPECT_FALSE(form.actSelectAll->isEnabled());

  form.FModified = false;
  // Called directly because the action is now disabled; clearing an empty page must not mark the
  // project modified.
  form.actClearObjExecute();
  EXPECT_FALSE(form.FModified) << "an empty page has nothing to clear";
}

// With the focus on the page list, select all, unselect all, cut, delete and paste leave the
// selection, the page and the flag as they were; the same commands act once the preview has the
// focus.
TEST_F(EditCommandsTest, WithTheFocusElsewhereOnlyClearActs) {
  Tfrmleafcast& form = Open();
  Doc().unselectAll();
  Doc().select(Doc().handleAt(0));
  form.ievMleft->setFocus();
  // The clipboard holds an object, so paste would have something to paste, and its doing nothing
  // is down to the focus.
  WriteVectClipboard({Object(0)});
  form.actSelectAllExecute();
  // Select all did not widen the one-object selection.
  EXPECT_EQ(Doc().selectionCount(), 1);
  form.actUnselectAllExecute();
  form.actCutExecute();
  form.actDeleteObjExecute();
  form.actPasteExecute();
  EXPECT_EQ(Doc().selectionCount(), 1);
  EXPECT_EQ(FPage->VectCount(), 3);
  EXPECT_FALSE(form.FModified);

  form.ievPreview->setFocus();
  form.actSelectAll->trigger();
  EXPECT_EQ(Doc().selectionCount(), 3);
  // Selecting everything brings the object tool bar back.
  EXPECT_FALSE(form.pnlToolBar->isHidden());
  form.actUnselectAll->trigger();
  EXPECT_EQ(Doc().selectionCount(), 0);
}

TEST_F(EditCommandsTest, ADamagedClipboardPastesNothingAndLosesNothing) {
  Tfrmleafcast& form = Open();
  auto damaged = new QMimeData;
  // Bytes under the vect clipboard format that do not read back as objects; paste must change
  // nothing and keep the selection.
  damaged->setData(QString::fromLatin1(kVectClipboardFormat), QByteArray::fromHex("4c435630000100000001"));
  QGuiApplication::clipboard()->setMimeData(damaged);
  form.actPasteExecute();
  EXPECT_EQ(FPage->VectCount(), 3);
  EXPECT_EQ(Doc().objectCount(), 3);
  EXPECT_EQ(Doc().selectionCount(), 3);
  EXPECT_FALSE(form.FModified);

  auto text = new QMimeData;
  // Plain text that looks like coordinates is not in the vect format, so paste is off.
  text->setText(QStringLiteral("10,10,60,40"));
  QGuiApplication::clipboard()->setMimeData(text);
  EXPECT_FALSE(form.actPaste->isEnabled());
}

}  // namespace
