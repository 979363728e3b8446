/*
 * Drives a VectView as a user would, sending mouse, wheel and key events straight to its viewport
 * or to the view, then checks the document's objects, its selection and the signals the view
 * emits. The fixture shows a 400 by 300 view of a 300 by 200 white page. add() places objects
 * through the document, and at() turns page coordinates into viewport ones through the current
 * zoom and scroll, so every drag can be written in page units. QSignalSpy counts what the owner
 * hears, and corners() reads an object's four coordinates for comparison.
 */
#include "platform/vector/vect_view.h"

#include "platform/vector/vect_clipboard.h"
#include "platform/vector/vect_interaction.h"
#include "tests/platform/vector/view_events.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lc {
namespace {

using namespace view_events;

// A shown view with a white page that is larger than the view at 200 %, so that
// zoomed cases also scroll.
class ViewEditingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    view.resize(400, 300);
    QImage page(300, 200, QImage::Format_RGB32);
    page.fill(Qt::white);
    view.document().setPicture(page);
    view.refresh();
    view.show();
  }

  // Creates an object with the given kind, corners and fill and refreshes the view before any
  // event reaches it; the returned handle is what object() and the document's selection calls
  // take.
  int add(int kind, int x1, int y1, int x2, int y2, int fill = VectFill::Solid) {
    const int h = view.document().addObject();
    VectObject& o = view.document().object(h);
    o.setKind(kind);
    o.setCorners(x1, y1, x2, y2);
    o.setBrushStyle(fill);
    view.refresh();
    return h;
  }

  // Every event position in these cases goes through this mapping, so zoom and scroll are already
  // accounted for.
  QPointF at(double x, double y) const { return view.pageToView(QPointF(x, y)); }
  QWidget* surface() { return view.viewport(); }
  // The editor open for typing (a closed one may linger until the event loop runs).
  QPlainTextEdit* typing() {
    for (QPlainTextEdit* editor : view.viewport()->findChildren<QPlainTextEdit*>())
      if (editor->isVisible()) return editor;
    return nullptr;
  }
  VectObject& object(int h) { return view.document().object(h); }
  static VectCorners corners(const VectObject& o) { return CornersOf(o); }

  VectView view;
};

TEST_F(ViewEditingTest, ADragInADrawingModeMakesOneObjectFromTheTemplate) {
  view.setZoom(200);
  view.horizontalScrollBar()->setValue(37);
  view.verticalScrollBar()->setValue(21);
  view.document().templateObject().setLineColor(255);
  view.document().templateObject().setLineWidth(4);
  QSignalSpy made(&view, &VectView::newObject);

  view.setInteraction(VectInteraction::DrawBox);
  // At 200 % with the view scrolled by 37 and 21, the fractional points still come back as whole
  // page units. The box is also normalised so its first corner is the top-left one, giving {10,
  // 10, 60, 40}.
  Drag(surface(), at(60.2, 40.7), at(10.2, 10.2));  // drawn up and left
  ASSERT_EQ(made.count(), 1);
  const VectObject& box = object(made.at(0).at(0).toInt());
  EXPECT_EQ(box.kind(), VectKind::Box);
  EXPECT_EQ(corners(box), (VectCorners{10, 10, 60, 40}));
  EXPECT_EQ(box.lineColor(), 255);
  EXPECT_EQ(box.lineWidth(), 4);
  EXPECT_EQ(view.interaction(), VectInteraction::DrawBox) << "the owner decides what comes next";

  view.setInteraction(VectInteraction::DrawLine);
  // Unlike the box, the line's ends are not reordered: 100.5,100.5 stays first and 20.5,30.5
  // second.
  Drag(surface(), at(100.5, 100.5), at(20.5, 30.5));
  ASSERT_EQ(made.count(), 2);
  EXPECT_EQ(corners(object(made.at(1).at(0).toInt())), (VectCorners{100, 100, 20, 30}))
      << "a line keeps the direction it was drawn in";
}

TEST_F(ViewEditingTest, AClickMakesATextOfTheTemplateSizeAndNothingElse) {
  QSignalSpy made(&view, &VectView::newObject);
  view.document().templateObject().setCorners(0, 0, 19, 19);
  view.setInteraction(VectInteraction::DrawLabel);
  Click(surface(), at(50.5, 50.5));
  ASSERT_EQ(made.count(), 1);
  // The template's corners 0,0 to 19,19 give a 20 by 20 size centred on the click: 50 - 10 = 40
  // and 40 + 19 = 59.
  EXPECT_EQ(corners(object(made.at(0).at(0).toInt())), (VectCorners{40, 40, 59, 59}));

  // Box, line and picture modes need a drag, so a plain click in them adds nothing.
  for (int mode : {VectInteraction::DrawBox, VectInteraction::DrawLine, VectInteraction::DrawPicture}) {
    view.setInteraction(mode);
    Click(surface(), at(150, 100));
  }
  EXPECT_EQ(made.count(), 1);
  EXPECT_EQ(view.document().objectCount(), 1);
}

// The owner hears of the press first and may change what the view then picks up;
// it hears of the release before the view reports what moved.
TEST_F(ViewEditingTest, OwnerSeesPressAndReleaseBeforeTheViewActs) {
  // A Clear fill lets a press inside the box miss it; the mouseDown handler switching to a cross
  // fill is what lets the press at 50,50 pick it up.
  const int box = add(VectKind::Box, 20, 20, 99, 79, VectFill::Clear);
  std::vector<std::string> heard;
  QObject::connect(&view, &VectView::mouseDown, [&](Qt::MouseButton, int, int) {
    heard.push_back("down");
    object(box).setBrushStyle(VectFill::Cross);  // as the editor does for unfilled shapes
  });
  QObject::connect(&view, &VectView::mouseUp, [&](Qt::MouseButton, int, int) {
    heard.push_back("up");
    object(box).setBrushStyle(VectFill::Clear);
  });
  // Checks that mouseUp has already put the fill back by the time the move is reported.
  QObject::connect(&view, &VectView::objectMoveResize, [&](int h) {
    heard.push_back("moved " + std::to_string(h));
    EXPECT_EQ(object(h).brushStyle(), VectFill::Clear);
  });

  Drag(surface(), at(50, 50), at(80, 60));  // inside, where an unfilled box is not picked
  EXPECT_EQ(heard, (std::vector<std::string>{"down", "up", "moved " + std::to_string(box)}));
  // The drag of 30 right and 10 down shifts both corners: 20+30 = 50, 20+10 = 30, 99+30 = 129,
  // 79+10 = 89.
  EXPECT_EQ(corners(object(box)), (VectCorners{50, 30, 129, 89}));
  EXPECT_TRUE(view.document().isSelected(box));
}

// The box keeps the flags add() leaves it with and can be resized; the label, limited to
// Selectable, Movable and Visible, only moves; the fixed box lacks Movable and neither moves nor
// resizes.
TEST_F(ViewEditingTest, StyleFlagsDecideWhatMovesAndResizes) {
  const int box = add(VectKind::Box, 20, 20, 59, 49);
  const int label = add(VectKind::Label, 150, 20, 169, 39);
  object(label).setStyleFlags(VectStyle::Selectable | VectStyle::Movable | VectStyle::Visible);
  const int fixed = add(VectKind::Box, 200, 100, 249, 149);
  object(fixed).setStyleFlags(VectStyle::Selectable | VectStyle::Visible);
  QSignalSpy moved(&view, &VectView::objectMoveResize);

  Click(surface(), at(40, 30));
  Drag(surface(), at(60, 50), at(70, 80));  // the bottom-right grip
  // The grip drag of 10 and 30 moves only the far corner: 59+10 = 69 and 49+30 = 79.
  EXPECT_EQ(corners(object(box)), (VectCorners{20, 20, 69, 79}));

  Click(surface(), at(160, 30));
  Drag(surface(), at(170, 40), at(180, 60));  // where a grip would be: the label moves instead
  // The whole label shifts by the drag of 10 and 20, so 150,20 becomes 160,40.
  EXPECT_EQ(corners(object(label)), (VectCorners{160, 40, 179, 59}));

  Click(surface(), at(220, 120));
  Drag(surface(), at(220, 120), at(260, 160));
  EXPECT_EQ(corners(object(fixed)), (VectCorners{200, 100, 249, 149}));
  // One report for the resize and one for the label's move; the fixed box adds none, though it was
  // clicked and dragged.
  EXPECT_EQ(moved.count(), 2);
}

TEST_F(ViewEditingTest, LineEndsAreDraggedOnTheirOwn) {
  const int line = add(VectKind::Line, 30, 150, 120, 40);
  // A click near the midpoint 75,95 selects the line; grabbing the end at 120,40 then moves that
  // end alone, and 30,150 stays.
  Click(surface(), at(75.5, 95.5));
  ASSERT_TRUE(view.document().isSelected(line));
  Drag(surface(), at(120.5, 40.5), at(200.5, 60.5));
  EXPECT_EQ(corners(object(line)), (VectCorners{30, 150, 200, 60}));
}

TEST_F(ViewEditingTest, SelectionFollowsClicksModifiersAndTheBand) {
  const int a = add(VectKind::Box, 10, 10, 40, 40);
  const int b = add(VectKind::Box, 60, 10, 90, 40);
  const int c = add(VectKind::Box, 60, 100, 290, 190);
  QSignalSpy changed(&view, &VectView::selectionChanged);

  Click(surface(), at(20, 20));
  Click(surface(), at(70, 20));
  EXPECT_FALSE(view.document().isSelected(a)) << "a plain click picks one object";
  EXPECT_TRUE(view.document().isSelected(b));
  // Shift adds the clicked object to the selection instead of replacing it.
  Press(surface(), at(20, 20), Qt::LeftButton, Qt::ShiftModifier);
  Release(surface(), at(20, 20));
  EXPECT_EQ(view.document().selectionCount(), 2);

  Click(surface(), at(150, 60));  // empty page
  EXPECT_EQ(view.document().selectionCount(), 0);

  Drag(surface(), at(5, 5), at(200, 195));  // holds a and b wholly, c only in part
  EXPECT_TRUE(view.document().isSelected(a));
  EXPECT_TRUE(view.document().isSelected(b));
  EXPECT_FALSE(view.document().isSelected(c));
  // One change each for the two plain clicks, the shift-click, the click on the empty page and the
  // band.
  EXPECT_EQ(changed.count(), 5);
}

TEST_F(ViewEditingTest, WheelAndKeysZoomWithinTheLimitsAroundThePointer) {
  view.setZoomLimits(10, 300);
  view.setZoom(200);
  QCoreApplication::processEvents();  // the scroll bars take their room
  view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum() / 2);
  view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum() / 2);
  QSignalSpy in(&view, &VectView::zoomIn);
  QSignalSpy out(&view, &VectView::zoomOut);
  const QPointF pointer(180, 120);

  Wheel(surface(), pointer, 1, Qt::NoModifier);
  EXPECT_EQ(view.zoom(), 200) << "the plain wheel scrolls";
  const QPointF under = view.viewToPage(pointer);
  Wheel(surface(), pointer, 1, Qt::ControlModifier);
  ASSERT_EQ(in.count(), 1);
  // One ctrl-wheel step multiplies 200 by 1.25 to give 250, and zoomIn carries the new value.
  EXPECT_DOUBLE_EQ(in.at(0).at(0).toDouble(), 250);
  const QPointF stays = view.viewToPage(pointer);
  // The page point under the pointer moves by less than a page unit, so the zoom is anchored at
  // the pointer.
  EXPECT_NEAR(stays.x(), under.x(), 1.0);
  EXPECT_NEAR(stays.y(), under.y(), 1.0);
  Wheel(surface(), pointer, 1, Qt::ControlModifier);
  Wheel(surface(), pointer, 1, Qt::ControlModifier);
  // 250 × 1.25 = 312.5 is clamped to the upper limit of 300, and the third step, taken at 300,
  // changes nothing.
  EXPECT_EQ(view.zoom(), 300);
  EXPECT_EQ(in.count(), 2) << "no report once the limit is reached";

  view.setFocus();
  QTest::keyClick(&view, Qt::Key_Minus);
  EXPECT_EQ(out.count(), 1);
  // Minus divides by the same factor: 300 / 1.25 = 240.
  EXPECT_DOUBLE_EQ(view.zoom(), 240);
  QTest::keyClick(&view, Qt::Key_Plus);
  EXPECT_EQ(in.count(), 3);
}

TEST_F(ViewEditingTest, ArrowKeysMoveWhatMayMove) {
  const int box = add(VectKind::Box, 20, 20, 59, 49);
  const int fixed = add(VectKind::Box, 100, 20, 139, 49);
  object(fixed).setStyleFlags(VectStyle::Selectable | VectStyle::Visible);
  view.document().select(box);
  view.document().select(fixed);
  QSignalSpy moved(&view, &VectView::objectMoveResize);
  view.setFocus();
  QTest::keyClick(&view, Qt::Key_Right);
  QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier);
  // Right moves by 1 and shift with Down by 10, so 20,20 becomes 21,30 and 59,49 becomes 60,59.
  // The unmovable box stays put even though it is selected, and there are two reports for the two
  // keys.
  EXPECT_EQ(corners(object(box)), (VectCorners{21, 30, 60, 59}));
  EXPECT_EQ(corners(object(fixed)), (VectCorners{100, 20, 139, 49}));
  EXPECT_EQ(moved.count(), 2);
}

TEST_F(ViewEditingTest, DoubleClickOnATextBoxOpensItsTextForTyping) {
  const int note = add(VectKind::TextBox, 20, 20, 169, 79);
  object(note).setText(QStringLiteral("Remark"));
  const int box = add(VectKind::Box, 200, 20, 250, 60);
  QSignalSpy edited(&view, &VectView::objectTextEdited);

  // Double-clicking a plain box selects it but opens no editor.
  DoubleClick(surface(), at(220, 40));
  EXPECT_FALSE(view.isEditingText()) << "only text boxes take typing";
  EXPECT_TRUE(view.document().isSelected(box));

  DoubleClick(surface(), at(60, 50));
  ASSERT_TRUE(view.isEditingText());
  ASSERT_NE(typing(), nullptr);
  QTest::keyClicks(typing(), "Look here");
  QTest::keyClick(typing(), Qt::Key_Escape);
  // Escape drops what was typed: the text stays and no edit is reported.
  EXPECT_EQ(object(note).text(), "Remark");
  EXPECT_EQ(edited.count(), 0);

  DoubleClick(surface(), at(60, 50));
  ASSERT_NE(typing(), nullptr);
  QTest::keyClicks(typing(), "Look here");
  // Ctrl+Return commits the text and closes the editor, and objectTextEdited carries the text
  // box's handle.
  QTest::keyClick(typing(), Qt::Key_Return, Qt::ControlModifier);
  EXPECT_FALSE(view.isEditingText());
  EXPECT_EQ(object(note).text(), "Look here");
  ASSERT_EQ(edited.count(), 1);
  EXPECT_EQ(edited.at(0).at(0).toInt(), note);

  // Typing into a box that goes meanwhile puts the text nowhere.
  DoubleClick(surface(), at(60, 50));
  ASSERT_TRUE(view.isEditingText());
  // Removing every object while the editor is open, then refreshing, closes the editor without
  // writing or reporting anything.
  view.document().removeAllObjects();
  view.refresh();
  EXPECT_FALSE(view.isEditingText());
  EXPECT_EQ(edited.count(), 1);
}

TEST_F(ViewEditingTest, APopUpMenuStillEndsThePressForTheOwner) {
  QSignalSpy up(&view, &VectView::mouseUp);
  Press(surface(), at(100, 100), Qt::RightButton);
  // The context menu event arrives while the right button is still down; the view treats it as the
  // end of the press and reports mouseUp then, so the real release that follows is not reported
  // again.
  ContextMenu(surface(), at(100, 100).toPoint());
  EXPECT_EQ(up.count(), 1);
  Release(surface(), at(100, 100), Qt::RightButton);
  EXPECT_EQ(up.count(), 1) << "one release per press";
}

TEST_F(ViewEditingTest, PasteAddsCopiesAtTheOffsetAndNothingFromADamagedClipboard) {
  const int box = add(VectKind::Box, 10, 10, 40, 40);
  const int line = add(VectKind::Line, 50, 60, 5, 6);
  view.document().select(line);
  view.document().select(box);
  view.copySelection();
  const QList<int> first = view.pasteObjects(QPoint(20, 20));
  const QList<int> second = view.pasteObjects(QPoint(20, 20));
  ASSERT_EQ(first.size(), 2);
  ASSERT_EQ(second.size(), 2);
  // Drawing order is kept: the box first, as it was drawn first.
  EXPECT_EQ(corners(object(first[0])), (VectCorners{30, 30, 60, 60}));
  EXPECT_EQ(corners(object(second[0])), (VectCorners{30, 30, 60, 60}));
  EXPECT_EQ(corners(object(second[1])), (VectCorners{70, 80, 25, 26}));
  EXPECT_EQ(view.document().selectionCount(), 2);
  // The selection moves to the objects pasted last.
  EXPECT_TRUE(view.document().isSelected(second[1]));

  // Forty filler bytes under the view's own clipboard format; the clipboard takes ownership of the
  // mime data.
  auto damaged = new QMimeData;
  damaged->setData(QString::fromLatin1(kVectClipboardFormat), QByteArray(40, '\x7f'));
  QGuiApplication::clipboard()->setMimeData(damaged);
  EXPECT_TRUE(view.pasteObjects(QPoint(20, 20)).isEmpty());
  // Two originals plus two pastes of two objects make 6, so the damaged paste added none.
  EXPECT_EQ(view.document().objectCount(), 6);
  EXPECT_EQ(view.document().selectionCount(), 2) << "a failed paste leaves the selection alone";
}

}  // namespace
}  // namespace lc
