/*
 * Checks what each drawing tool of the main window does to the editor view. That covers the
 * interaction mode it selects, its checked button and the template object the next drawn object
 * copies its look from. SetDistinctDefaults fills the global drawing settings with values unlike
 * the tools' fixed ones, so each check shows whether a template field came from the settings or
 * from the tool. Other tests drag objects out with Draw and check the page's entries, the
 * selection after drawing, the numbering of sequence labels, objects rebuilt from entries, and the
 * picture a blur object shows.
 */
#include "editor/book/step_items.h"
#include "editor/settings/cd_settings.h"
#include "platform/vector/vect_interaction.h"
#include "tests/editor/book/book_items.h"
#include "tests/editor/mainwindow/annotation_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QToolButton>

#include <functional>

namespace {

using AnnotationToolsTest = AnnotationFixture;
using namespace lc;

// These are the style flags the sequence tool gives a label: selectable, movable and visible only,
// unlike the rectangle's VectStyle::All.
constexpr int kLabelStyle = VectStyle::Selectable | VectStyle::Movable | VectStyle::Visible;

// Writes into the global settings that the tools read when triggered. Some values show up below:
// FontSize 30, TextAlign 2, BrushStyle 1, and for labels TextColor, BorderSize, IsFill, FillColor,
// TextFontName, TextFontSize and Transparent.
void SetDistinctDefaults() {
  editor::TcdSettings& s = *editor::GlobalSettings;
  s.FontName = "DejaVu Serif";
  s.FontSize = 30;
  s.TextAlign = 2;
  s.BrushStyle = 1;
  s.LineColor = 0x00FF00;
  s.LineWidth = 6;
  s.TextColor = 0x0000FF;
  s.BorderSize = 2;
  s.IsFill = false;
  s.FillColor = 0x808080;
  s.TextFontName = "DejaVu Sans Mono";
  s.TextFontSize = 15;
  s.Transparent = 200;
}

// Each tool leaves the template as its row of the tool table says, over the drawing
// defaults, whatever tool ran before it.
TEST_F(AnnotationToolsTest, EachToolSetsTheTemplateAndItsDrawingMode) {
  // Runs before the form starts, so the form and every tool see these settings from the outset.
  SetDistinctDefaults();
  Tfrmleafcast& form = StartWithPage();
  // A reference to the one template that every tool rewrites, so each check reads its state right
  // after that tool's trigger.
  const VectObject& t = Doc().templateObject();
  struct Case {
    QAction* tool;
    QToolButton* button;
    int interaction;
    std::function<void()> check;
  };
  // The rows run in this order on the same template. A field that one tool sets and the next tool
  // does not reset would fail in the later row.
  const Case cases[] = {
      {form.actHighLight, form.btnHighLight, VectInteraction::DrawBox,
       [&] {
         EXPECT_TRUE(t.highlight());
         // The highlight tool's colour, line width -1 and transparency 120 are fixed by the tool,
         // not taken from the settings.
         EXPECT_EQ(t.lineColor(), 65535);
         EXPECT_EQ(t.brushColor(), 65535);
         EXPECT_EQ(t.brushStyle(), VectFill::Solid);
         EXPECT_EQ(t.transparency(), 120);
         EXPECT_EQ(t.lineWidth(), -1);
       }},
      {form.actText, form.btntext, VectInteraction::DrawTextBox,
       [&] {
         // The font name, height and alignment come from the settings. The border, fill and text
         // background are fixed by the text tool.
         EXPECT_EQ(t.text(), "Remark");
         EXPECT_EQ(t.fontName(), "DejaVu Serif");
         EXPECT_EQ(t.fontHeight(), 30);
         // TextAlign 2 in the settings becomes Right, and index 2 is what the align combo box
         // shows.
         EXPECT_EQ(t.textAlign(), VectAlign::Right);
         EXPECT_EQ(t.fontStyle(), 0);
         EXPECT_EQ(t.borderColor(), 255);
         EXPECT_EQ(t.borderStyle(), VectLineStyle::Solid);
         EXPECT_EQ(t.brushColor(), 16777215);
         EXPECT_EQ(t.brushStyle(), VectFill::Solid);
         EXPECT_EQ(t.lineColor(), 0);
         EXPECT_EQ(t.textBackgroundStyle(), VectFill::Clear);
         // BrushStyle 1 from the settings selects combo index 1, while the template's own brush
         // style stays Solid.
         EXPECT_EQ(form.cbbBrushStyle->currentIndex(), 1);
         EXPECT_EQ(form.cbbTextAlign->currentIndex(), 2) << "the defaults show in the tool bar";
         EXPECT_FALSE(t.highlight());
       }},
      {form.actBlur, form.btnblur, VectInteraction::DrawPicture, [&] { EXPECT_EQ(t.transparency(), 255); }},
      {form.actArrowHeader, form.btnarrowhead, VectInteraction::DrawLine,
       [&] {
         // The arrow and the plain line share colour and width and differ only in end shape. The
         // line row that follows therefore catches an Arrow left behind.
         EXPECT_EQ(t.endShape(), VectEndShape::Arrow);
         EXPECT_EQ(t.lineColor(), 255);
         EXPECT_EQ(t.lineWidth(), 4);
         EXPECT_EQ(t.brushStyle(), VectFill::Solid);
         EXPECT_EQ(t.brushColor(), 255);
       }},
      {form.actLine, form.btnline, VectInteraction::DrawLine,
       [&] {
         EXPECT_EQ(t.endShape(), VectEndShape::None);
         EXPECT_EQ(t.lineColor(), 255);
         EXPECT_EQ(t.lineWidth(), 4);
       }},
      {form.actOval, form.btnoval, VectInteraction::DrawEllipse,
       [&] {
         EXPECT_FALSE(t.highlight());
         EXPECT_EQ(t.lineColor(), 255);
         EXPECT_EQ(t.brushColor(), 255);
         EXPECT_EQ(t.brushStyle(), VectFill::Clear);
         // The oval moves the brush combo back to index 0, which matches its Clear fill.
         EXPECT_EQ(form.cbbBrushStyle->currentIndex(), 0);
       }},
      {form.actSequence, form.btnSequence, VectInteraction::DrawLabel,
       [&] {
         // The 20 by 20 size, bold style, text "1" and centring are the label's own. Line colour
         // comes from TextColor, width from BorderSize, fill colour from FillColor, the Clear fill
         // from IsFill false, and font and transparency from TextFontName, TextFontSize and
         // Transparent.
         EXPECT_EQ(t.styleFlags(), kLabelStyle);
         EXPECT_EQ(t.width(), 20);
         EXPECT_EQ(t.height(), 20);
         EXPECT_EQ(t.lineColor(), 0x0000FF);
         EXPECT_EQ(t.lineWidth(), 2);
         EXPECT_EQ(t.brushStyle(), VectFill::Clear);
         EXPECT_EQ(t.fontStyle(), VectFontStyle::Bold);
         EXPECT_EQ(t.brushColor(), 0x808080);
         EXPECT_EQ(t.fontName(), "DejaVu Sans Mono");
         EXPECT_EQ(t.fontHeight(), 15);
         EXPECT_EQ(t.transparency(), 200);
         EXPECT_EQ(t.text(), "1");
         EXPECT_EQ(t.textAlign(), VectAlign::Centre);
       }},
      {form.actRectangle, form.btnRectangle, VectInteraction::DrawBox,
       [&] {
         EXPECT_FALSE(t.highlight());
         // The rectangle comes after the highlight and the oval, so these checks catch a leftover
         // highlight or fill.
         EXPECT_EQ(t.styleFlags(), VectStyle::All);
         EXPECT_EQ(t.lineColor(), 255);
         EXPECT_EQ(t.lineWidth(), 4);
         EXPECT_EQ(t.brushStyle(), VectFill::Clear);
         EXPECT_EQ(t.transparency(), 255);
       }},
      {form.actSelect, form.btnSelect, VectInteraction::Select, [] {}},
  };
  for (const Case& c : cases) {
    c.tool->trigger();
    // The trace names the action, so a failure points to its row.
    SCOPED_TRACE(c.tool->objectName().toStdString());
    EXPECT_EQ(View().interaction(), c.interaction);
    EXPECT_TRUE(c.button->isChecked());
    c.check();
  }
}

// The highlight tool leaves the template see-through; what is drawn next with the
// text, line and arrow tools is opaque all the same.
TEST_F(AnnotationToolsTest, TextsAndLinesAreOpaqueAfterAHighlight) {
  Tfrmleafcast& form = StartWithPage();
  for (QAction* tool : {form.actText, form.actLine, form.actArrowHeader}) {
    // The highlight runs again before each tool, so the transparency of 120 is what that tool must
    // overwrite.
    form.actHighLight->trigger();
    ASSERT_EQ(Doc().templateObject().transparency(), 120);
    tool->trigger();
    EXPECT_EQ(Doc().templateObject().transparency(), 255) << tool->objectName().toStdString();
  }
}

TEST_F(AnnotationToolsTest, WithoutAPageShownNoToolStarts) {
  // Start alone shows no page, so each execute handler must leave the view in Select with the
  // select button checked.
  Tfrmleafcast& form = Start();
  for (auto tool : {&Tfrmleafcast::actTextExecute, &Tfrmleafcast::actRectangleExecute,
                    &Tfrmleafcast::actSequenceExecute, &Tfrmleafcast::actBlurExecute}) {
    (form.*tool)();
    EXPECT_EQ(View().interaction(), VectInteraction::Select);
    EXPECT_TRUE(form.btnSelect->isChecked());
  }
}

TEST_F(AnnotationToolsTest, ADrawnObjectJoinsThePageAndTheSelectToolReturns) {
  Tfrmleafcast& form = StartWithPage();
  form.FModified = false;
  // The drag goes from (20,30) to (120,80) in page points, and those corners are stored as the
  // entry's left, top, right and bottom.
  Draw(form.actRectangle, {20, 30}, {120, 80});

  ASSERT_EQ(FPage->VectCount(), 1);
  const std::shared_ptr<TvectItem> entry = FPage->GetVect(0);
  EXPECT_EQ(QStringList({entry->FLeft, entry->FTop, entry->FRight, entry->FBottom}),
            QStringList({"20", "30", "120", "80"}));
  EXPECT_EQ(entry->FKind, VectKind::Box);
  // A width of 4 is the rectangle tool's fixed line width, stored as text.
  EXPECT_EQ(entry->FLineWidth, "4");
  ASSERT_EQ(Doc().objectCount(), 1);
  // The view object links back to its entry, so both sides name the same item.
  EXPECT_EQ(VectItemOf(Object(0)), entry);
  EXPECT_EQ(View().interaction(), VectInteraction::Select);
  EXPECT_TRUE(form.btnSelect->isChecked());
  EXPECT_TRUE(form.FModified);
  // The new object is selected, ready for the tool bar.
  EXPECT_TRUE(Doc().isSelected(Doc().handleAt(0)));
  EXPECT_FALSE(form.pnlToolBar->isHidden());
  EXPECT_TRUE(form.actDeleteObj->isEnabled());
  EXPECT_TRUE(form.btnSetBrushColor->isEnabled());
}

TEST_F(AnnotationToolsTest, SequenceLabelsAreNumberedInListOrderAfterAddingAndDeleting) {
  Tfrmleafcast& form = StartWithPage();
  // Two labels are drawn with a rectangle between them. After the empty click, a third label
  // follows.
  Draw(form.actSequence, {20, 20}, {40, 40});
  Draw(form.actRectangle, {60, 20}, {90, 50});
  Draw(form.actSequence, {100, 20}, {120, 40});
  view_events::Click(Surface(), At(200, 200));  // on the empty page: nothing selected
  Draw(form.actSequence, {140, 20}, {160, 40});
  // Pairs each label's shown text with the text of the entry at the same index. Document object j
  // and page entry j must therefore line up.
  auto texts = [&] {
    QStringList shown;
    for (int j = 0; j < Doc().objectCount(); ++j)
      if (Object(j).kind() == VectKind::Label) shown << Object(j).text() + "/" + FPage->GetVect(j)->FText;
    return shown;
  };
  // Numbering skips the rectangle and counts labels in list order, 1 to 3, in the view and the
  // entries alike.
  EXPECT_EQ(texts(), QStringList({"1/1", "2/2", "3/3"}));

  view_events::Click(Surface(), At(300, 250));  // nothing selected
  view_events::Click(Surface(), At(30, 30));    // the first label
  ASSERT_EQ(Doc().selectionCount(), 1);
  // Deleting the first label renumbers the rest from 1. The page keeps three entries: two labels
  // and the rectangle.
  form.actDeleteObj->trigger();
  EXPECT_EQ(texts(), QStringList({"1/1", "2/2"}));
  EXPECT_EQ(FPage->VectCount(), 3);
}

// A rebuild makes every object from its entry; what the entry does not hold comes
// from the object's kind, not from whichever tool was used last.
TEST_F(AnnotationToolsTest, RebuiltObjectsKeepTheLookOfTheirKind) {
  Tfrmleafcast& form = StartWithPage();
  // Highlight, rectangle and label come first. The last highlight then triggers the rebuild, which
  // must give each earlier object the look of its own kind.
  Draw(form.actHighLight, {20, 20}, {180, 40});
  Draw(form.actRectangle, {20, 60}, {180, 100});
  Draw(form.actSequence, {20, 120}, {40, 140});
  Draw(form.actHighLight, {20, 160}, {180, 180});  // rebuilds the others with the highlight tool's template
  ASSERT_EQ(Doc().objectCount(), 4);
  EXPECT_TRUE(Object(0).highlight());
  EXPECT_FALSE(Object(1).highlight());
  EXPECT_EQ(Object(1).styleFlags(), VectStyle::All);
  EXPECT_EQ(Object(2).styleFlags(), kLabelStyle);
  EXPECT_TRUE(Object(3).highlight());
  // The new highlight still takes the tool's fixed width of -1.
  EXPECT_EQ(Object(3).lineWidth(), -1);
}

TEST_F(AnnotationToolsTest, ABlurShowsThePageUnderItAfterEveryMove) {
  Tfrmleafcast& form = StartWithPage();
  // The blur spans (40,40) to (140,140) on the striped left half. Its picture mixes the dark and
  // white stripes into a grey.
  Draw(form.actBlur, {40, 40}, {140, 140});  // over the stripes
  ASSERT_EQ(Doc().objectCount(), 1);
  const QImage striped = Object(0).picture();
  ASSERT_FALSE(striped.isNull());
  const QColor grey = striped.pixelColor(striped.width() / 2, striped.height() / 2);
  // The stripes have lightness 40 and 255. A value within 40 of 150 is therefore neither stripe,
  // but a mix of both.
  EXPECT_NEAR(grey.lightness(), 150, 40);

  // The drag starts at the object's centre (90,90) and moves it 200 to the right. Its left goes
  // from 40 to 240, wholly on the white half.
  view_events::Drag(Surface(), At(90, 90), At(290, 90));  // onto the white half
  EXPECT_EQ(FPage->GetVect(0)->FLeft, "240");
  const QImage white = Object(0).picture();
  // The lightness is above 245 only if the picture was taken again from the white area after the
  // move.
  EXPECT_GT(white.pixelColor(white.width() / 2, white.height() / 2).lightness(), 245);
  (void)form;
}

}  // namespace
