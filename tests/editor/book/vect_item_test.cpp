/*
 * Tests that vector items written into a VectDocument and read back keep their fields, and how
 * AddToVect maps each kind's corners, fills, fonts and blur pictures onto a VectObject. The
 * fixture first gives the document a checkerboard page picture, so blur objects have a page to
 * sample. RoundTrip writes one item and reads the document's last object into a fresh TvectItem.
 * The other tests inspect the written VectObject directly. The last tests cover
 * TStepItems::ApplyToVect, which links object i to item i and leaves the view unchanged when any
 * item's coordinate text is no integer, and StrictToInt, whose failures raise ConversionError.
 */
#include "editor/book/step_items.h"
#include "editor/book/strict_int.h"
#include "platform/vector/blur.h"
#include "platform/vector/vect_document.h"
#include "tests/editor/book/book_items.h"

#include <gtest/gtest.h>

namespace lc {
namespace {

// The editor view's document with a page picture, as the page list leaves it.
class VectItemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QImage page(200, 150, QImage::Format_RGB32);
    for (int y = 0; y < page.height(); ++y)
      for (int x = 0; x < page.width(); ++x) page.setPixelColor(x, y, ((x / 10 + y / 10) % 2) ? Qt::black : Qt::white);
    editor.setPicture(page);
  }

  // Creates the item in the view and reads the object back into a fresh item.
  TvectItem RoundTrip(const std::shared_ptr<TvectItem>& item) {
    item->AddToVect(editor);
    TvectItem back;
    // Reads the handle at objectCount()-1, so it relies on AddToVect placing the new object last.
    back.ReadFromVect(editor, editor.handleAt(editor.objectCount() - 1));
    return back;
  }

  VectDocument editor;
};

TEST_F(VectItemTest, EveryKindSurvivesTheTripThroughTheEditorView) {
  struct Case {
    const char* name;
    std::shared_ptr<TvectItem> item;
  };
  auto arrow = MakeItem(VectKind::Line, 150, 120, 20, 30);  // drawn right to left, upwards
  arrow->FEndShape = VectEndShape::Arrow;
  arrow->FLineColor = 255;
  arrow->FBrushColor = 255;
  auto box = MakeItem(VectKind::Box, 10, 10, 60, 40);
  box->FBrushStyle = VectFill::Clear;
  box->FLineColor = 0x00FF00;
  auto highlight = MakeItem(VectKind::Box, 5, 5, 90, 20);
  highlight->FLineWidth = QStringLiteral("-1");
  highlight->FBrushColor = 65535;
  highlight->FTransparency = 120;
  auto oval = MakeItem(VectKind::Ellipse, 0, 0, 199, 149);
  oval->FBrushStyle = VectFill::Clear;
  auto note = MakeItem(VectKind::TextBox, 30, 40, 130, 90);
  note->FText = QStringLiteral("first line\nsecond line");
  note->FFontName = QStringLiteral("DejaVu Sans");
  note->FFontHeight = QStringLiteral("18");
  note->FTextAlign = VectAlign::Centre;
  note->FBrushColor = 16777215;
  auto clearNote = MakeItem(VectKind::TextBox, 30, 40, 130, 90);
  clearNote->FText = QStringLiteral("Remark");
  clearNote->FFontHeight = QStringLiteral("12");
  clearNote->FBrushStyle = VectFill::Clear;
  auto label = MakeItem(VectKind::Label, 70, 70, 89, 89);
  label->FText = QStringLiteral("3");
  label->FFontHeight = QStringLiteral("14");
  label->FTextAlign = VectAlign::Centre;
  label->FLineWidth = QStringLiteral("1");
  auto blur = MakeItem(VectKind::Picture, 100, 20, 160, 80);
  blur->FBrushStyle = VectFill::Clear;
  blur->FTransparency = 200;

  const Case cases[] = {{"arrow", arrow}, {"box", box},   {"highlight", highlight},
                        {"oval", oval},   {"note", note}, {"clear note", clearNote},
                        {"label", label}, {"blur", blur}};
  // The read-back item's Fields() must equal the original's, and c.name labels any case that
  // fails.
  for (const Case& c : cases) EXPECT_EQ(Fields(RoundTrip(c.item)), Fields(*c.item)) << c.name;
}

TEST_F(VectItemTest, LineDrawnRightToLeftKeepsItsStartAndEnd) {
  auto line = MakeItem(VectKind::Line, 150, 120, 20, 30);
  line->AddToVect(editor);
  // Corners are stored in drawing order, not normalised, so the start stays at (150,120).
  const VectObject& o = editor.object(0);
  EXPECT_EQ(o.x1(), 150);
  EXPECT_EQ(o.y1(), 120);
  EXPECT_EQ(o.x2(), 20);
  EXPECT_EQ(o.y2(), 30);
  TvectItem back;
  back.ReadFromVect(editor, 0);
  // Reading back keeps that order: right (20) stays less than left (150).
  EXPECT_LT(back.FRight.toInt(), back.FLeft.toInt());
}

TEST_F(VectItemTest, ReadingABoxLeavesTheTextFieldsAlone) {
  // The object gets only a kind and corners. For a box, ReadFromVect must leave the item's text
  // fields at their starting values ("Arial", "0").
  const int h = editor.addObject();
  editor.object(h).setKind(VectKind::Box);
  editor.object(h).setCorners(1, 2, 3, 4);
  TvectItem item;
  item.ReadFromVect(editor, h);
  EXPECT_TRUE(item.FText.isEmpty());
  EXPECT_EQ(item.FFontName, QStringLiteral("Arial"));
  EXPECT_EQ(item.FFontHeight, QStringLiteral("0"));
  EXPECT_EQ(item.FRight, QStringLiteral("3"));
}

TEST_F(VectItemTest, TextBoxBorderAndFillFollowTheFillStyle) {
  auto clear = MakeItem(VectKind::TextBox, 0, 0, 50, 20);
  clear->FBrushStyle = VectFill::Clear;
  // A clear text box gets no border and a clear text background. A solid one gets a solid border
  // coloured 255 and keeps its own brush colour.
  clear->AddToVect(editor);
  const VectObject& a = editor.object(0);
  EXPECT_EQ(a.borderStyle(), VectLineStyle::None);
  EXPECT_EQ(a.brushStyle(), VectFill::Clear);
  EXPECT_EQ(a.textBackgroundStyle(), VectFill::Clear);

  auto solid = MakeItem(VectKind::TextBox, 0, 0, 50, 20);
  solid->FBrushStyle = VectFill::Solid;
  solid->FBrushColor = 0x123456;
  solid->AddToVect(editor);
  const VectObject& b = editor.object(1);
  EXPECT_EQ(b.borderStyle(), VectLineStyle::Solid);
  EXPECT_EQ(b.borderColor(), 255);
  EXPECT_EQ(b.brushStyle(), VectFill::Solid);
  EXPECT_EQ(b.brushColor(), 0x123456);
  EXPECT_EQ(b.fontStyle(), 0);
}

TEST_F(VectItemTest, LabelsAlwaysTakeTheFontNameTextBoxesOnlyAGivenOne) {
  // The template sets a font name and italics. A label ignores both, keeping its empty name and
  // bold. A text box with no name takes the template's name, but not its italic style.
  editor.templateObject().setFontName(QStringLiteral("Template Font"));
  editor.templateObject().setFontStyle(VectFontStyle::Italic);
  auto label = MakeItem(VectKind::Label, 0, 0, 19, 19);
  label->FFontName.clear();
  label->AddToVect(editor);
  EXPECT_EQ(editor.object(0).fontName(), QString());
  EXPECT_EQ(editor.object(0).fontStyle(), VectFontStyle::Bold);

  auto note = MakeItem(VectKind::TextBox, 0, 0, 19, 19);
  note->FFontName.clear();
  note->AddToVect(editor);
  EXPECT_EQ(editor.object(1).fontName(), QStringLiteral("Template Font"));
  EXPECT_EQ(editor.object(1).fontStyle(), 0);
}

TEST_F(VectItemTest, BlurShowsTheBlurredPageUnderIt) {
  auto blur = MakeItem(VectKind::Picture, 100, 20, 160, 80);
  blur->FBrushStyle = VectFill::Solid;
  blur->AddToVect(editor);
  const VectObject& o = editor.object(0);
  // A Picture is written with a Clear brush even though Solid was asked for.
  EXPECT_EQ(o.brushStyle(), VectFill::Clear);
  // Corners are inclusive: 160-100+1 = 61 wide and 80-20+1 = 61 high.
  EXPECT_EQ(o.picture(), MakeBlurPicture(editor.picture(), QRect(100, 20, 61, 61)));

  // Corners in the other order, partly off the page: the same kind of picture of
  // the object's own area, blurred where it lies on the page.
  auto offPage = MakeItem(VectKind::Picture, 230, 170, 180, 120);
  offPage->AddToVect(editor);
  const QImage& picture = editor.object(1).picture();
  // Reversed corners still give 230-180+1 = 51 and 170-120+1 = 51.
  ASSERT_EQ(picture.size(), QSize(51, 51));
  // Pixel (5,5) maps to page (185,125), inside the 200x150 page, so it is opaque. Pixel (45,45)
  // maps to (225,165), off the page, so it is fully transparent.
  EXPECT_EQ(picture.pixelColor(5, 5).alpha(), 255);
  EXPECT_EQ(picture.pixelColor(45, 45).alpha(), 0);
}

TEST_F(VectItemTest, ApplyToVectLinksObjectIToItemI) {
  TStepItems step;
  for (int i = 0; i < 3; ++i) step.AddVect(MakeItem(VectKind::Box, i, i, i + 10, i + 10));
  step.ApplyToVect(editor);
  ASSERT_EQ(editor.objectCount(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(editor.handleAt(i), i);
    // Handles equal positions, and each object points back to the very item it was made from.
    EXPECT_EQ(VectItemOf(editor.object(i)), step.GetVect(i)) << i;
  }
}

TEST_F(VectItemTest, AnItemThatIsNoNumberLeavesTheViewAsItWas) {
  editor.addObject();  // an object already in the view stays
  TStepItems step;
  step.AddVect(MakeItem(VectKind::Box, 0, 0, 10, 10));
  auto bad = MakeItem(VectKind::Box, 0, 0, 10, 10);
  bad->FRight = QStringLiteral("12px");
  step.AddVect(bad);
  // The first box is valid, yet the count stays 1. When one item fails, ApplyToVect adds none of
  // the step's objects.
  EXPECT_THROW(step.ApplyToVect(editor), ConversionError);
  EXPECT_EQ(editor.objectCount(), 1);

  try {
    bad->AddToVect(editor);
    FAIL() << "no error";
  } catch (const ConversionError& e) {
    // The message quotes the offending text as given.
    EXPECT_STREQ(e.what(), "'12px' is not a valid integer value");
  }
  EXPECT_EQ(editor.objectCount(), 1);
}

TEST(StrictToInt, TakesWholeNumbersOnly) {
  // Surrounding spaces are trimmed and a leading minus is accepted. 2147483647 passes, but
  // 2147483648 overflows and throws.
  EXPECT_EQ(StrictToInt(QStringLiteral("-5")), -5);
  EXPECT_EQ(StrictToInt(QStringLiteral(" 42 ")), 42);
  EXPECT_EQ(StrictToInt(QStringLiteral("2147483647")), 2147483647);
  for (const char* text : {"", "  ", "1.5", "0x10", "12a", "2147483648", "--1"})
    EXPECT_THROW(StrictToInt(QString::fromLatin1(text)), ConversionError) << text;
}

}  // namespace
}  // namespace lc
