#include "editor/book/step_items.h"
#include "editor/rules/toolbar_values.h"
#include "editor/settings/cd_settings.h"
#include "platform/vector/vect_color.h"
#include "tests/editor/book/book_items.h"
#include "tests/editor/mainwindow/annotation_fixture.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFrame>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

namespace {

using namespace lc;

// A page holding one object of each kind the tool bar works on, in this order: an
// arrow, a text box, a box, a blur, a sequence label and a highlight.
class ObjectPropertiesTest : public AnnotationFixture {
 protected:
  enum { Arrow, Note, Box, Blur, Label, Mark };

  Tfrmleafcast& Open() {
    auto arrow = MakeItem(VectKind::Line, 10, 10, 100, 60);
    arrow->FEndShape = VectEndShape::Arrow;
    auto note = MakeItem(VectKind::TextBox, 120, 10, 300, 80);
    note->FText = QStringLiteral("Remark");
    note->FFontHeight = QStringLiteral("21");
    auto mark = MakeItem(VectKind::Box, 20, 250, 200, 270);
    mark->FLineWidth = QStringLiteral("-1");
    mark->FTransparency = 120;
    return StartWithPage({arrow, note, MakeItem(VectKind::Box, 10, 100, 100, 200),
                          MakeItem(VectKind::Picture, 120, 100, 200, 200),
                          MakeItem(VectKind::Label, 220, 100, 239, 119), mark});
  }

  void Choose(std::initializer_list<int> positions) {
    Doc().unselectAll();
    for (int p : positions) Doc().select(Doc().handleAt(p));
    FForm->UpdateObjectToolbar();
    FForm->UpdateEditActions();
  }

  std::shared_ptr<TvectItem> Entry(int position) { return FPage->GetVect(position); }
  editor::TcdSettings& Settings() { return *editor::GlobalSettings; }
  Tfrmleafcast& form() { return *FForm; }
};

TEST_F(ObjectPropertiesTest, FontNameAndSizeGoToTextBoxesAndTheDefaults) {
  Tfrmleafcast& form = Open();
  Choose({Note, Box});
  ASSERT_GT(form.cbbFontName->count(), 1);
  const QString font = form.cbbFontName->itemText(1);
  form.cbbFontName->setCurrentIndex(1);
  emit form.cbbFontName->textActivated(font);
  EXPECT_EQ(Settings().FontName, font.toStdString());
  EXPECT_EQ(Object(Note).fontName(), font);
  EXPECT_EQ(Entry(Note)->FFontName, font);
  EXPECT_EQ(Entry(Box)->FFontName, "Arial") << "a box has no font";

  // A typed name that is no installed font changes nothing.
  emit form.cbbFontName->textActivated(QStringLiteral("No Such Font Anywhere"));
  EXPECT_EQ(Settings().FontName, font.toStdString());

  struct Step {
    int from;
    void (Tfrmleafcast::*button)();
    int to;
    bool downEnabled;
  };
  const Step steps[] = {
      {5, &Tfrmleafcast::btnFontSizeDownClick, 2, true},
      {2, &Tfrmleafcast::btnFontSizeDownClick, 1, false},
      {1, &Tfrmleafcast::btnFontSizeDownClick, 1, false},
      {1, &Tfrmleafcast::btnFontSizeAddClick, 4, true},
      {499, &Tfrmleafcast::btnFontSizeAddClick, kMaxFontSize, true},
  };
  for (const Step& s : steps) {
    form.udSize->blockSignals(true);
    form.udSize->setValue(s.from);
    form.udSize->blockSignals(false);
    (form.*s.button)();
    EXPECT_EQ(form.edtFontSize->text(), QString::number(s.to)) << "from " << s.from;
    EXPECT_EQ(Settings().FontSize, s.to);
    EXPECT_EQ(Object(Note).fontHeight(), s.to);
    EXPECT_EQ(Entry(Note)->FFontHeight, QString::number(s.to));
    EXPECT_EQ(form.btnFontSizeDown->isEnabled(), s.downEnabled) << "from " << s.from;
  }
  EXPECT_EQ(Entry(Box)->FFontHeight, "0");

  form.udSize->setValue(17);  // typed and confirmed, or an arrow of the up-down
  EXPECT_EQ(Settings().FontSize, 17);
  EXPECT_EQ(Entry(Note)->FFontHeight, "17");
  form.udSize->setValue(100000);
  EXPECT_EQ(Settings().FontSize, kMaxFontSize);
}

// A stored font name that is not installed (the default "Tahoma" on most desktops here)
// shows in the box as the font the system draws in its place; nothing stored changes until
// the user picks a font, which is then stored as picked.
TEST_F(ObjectPropertiesTest, AFontThatIsNotInstalledShowsTheOneDrawnInItsPlace) {
  const QString missing = QStringLiteral("Font Nobody Has Installed");
  const QString drawn = QFontInfo(QFont(missing)).family();
  ASSERT_FALSE(QFontDatabase::families().contains(missing));
  struct Case {
    QString stored;
    QString shown;
  };
  const Case cases[] = {
      {missing, drawn},
      {QStringLiteral("dejavu sans"), QStringLiteral("DejaVu Sans")},  // installed, other letter case
      {QStringLiteral("Tahoma"), QFontInfo(QFont(QStringLiteral("Tahoma"))).family()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.toStdString());
    Settings().FontName = c.stored.toStdString();
    Tfrmleafcast& form = Open();
    EXPECT_EQ(form.cbbFontName->currentText(), c.shown);
    EXPECT_GE(form.cbbFontName->currentIndex(), 0) << "an entry of the list, not an empty box";
    EXPECT_EQ(Settings().FontName, c.stored.toStdString());
  }

  Object(Note).setFontName(missing);
  Choose({Note});
  EXPECT_EQ(form().cbbFontName->currentText(), drawn);
  EXPECT_EQ(Object(Note).fontName(), missing) << "showing the object changes nothing";

  const int other = form().cbbFontName->findText(drawn) == 0 ? 1 : 0;
  const QString picked = form().cbbFontName->itemText(other);
  form().cbbFontName->setCurrentIndex(other);
  emit form().cbbFontName->textActivated(picked);
  EXPECT_EQ(Settings().FontName, picked.toStdString());
  EXPECT_EQ(Object(Note).fontName(), picked);
  EXPECT_EQ(Entry(Note)->FFontName, picked);
}

TEST_F(ObjectPropertiesTest, RightAlignmentIsStoredAsTheBoxCountsIt) {
  Tfrmleafcast& form = Open();
  Choose({Note});
  form.cbbTextAlign->setCurrentIndex(2);
  emit form.cbbTextAlign->activated(2);
  EXPECT_EQ(Settings().TextAlign, 2);
  EXPECT_EQ(Object(Note).textAlign(), VectAlign::Right);
  EXPECT_EQ(Entry(Note)->FTextAlign, VectAlign::Right);
}

TEST_F(ObjectPropertiesTest, ColoursComeFromTheDialogAndACancelChangesNothing) {
  Tfrmleafcast& form = Open();
  Choose({Arrow, Box});
  ASSERT_TRUE(form.btnSetLineColor->isEnabled());
  FDialogs.ColorAnswers.push_back(QColor(0, 128, 255));
  form.btnSetLineColor->click();
  const int chosen = RgbValueFromColor(QColor(0, 128, 255));
  EXPECT_EQ(Settings().LineColor, chosen);
  EXPECT_EQ(Object(Box).lineColor(), chosen);
  EXPECT_EQ(Entry(Box)->FLineColor, chosen);
  EXPECT_EQ(Entry(Arrow)->FLineColor, chosen);
  EXPECT_EQ(Entry(Arrow)->FBrushColor, chosen) << "the arrow head takes the line's colour";
  EXPECT_EQ(Entry(Arrow)->FBrushStyle, VectFill::Solid);
  EXPECT_EQ(form.shpPenColor->palette().color(QPalette::Window), QColor(0, 128, 255));

  FDialogs.ColorAnswers.push_back(std::nullopt);
  form.btnSetBrushColor->click();
  EXPECT_EQ(Object(Box).brushColor(), 0);
  EXPECT_EQ(Settings().BrushColor, 255);

  FDialogs.ColorAnswers.push_back(QColor(Qt::yellow));
  QTest::mousePress(form.shpPenColor, Qt::LeftButton);  // the swatch opens the dialog too
  EXPECT_EQ(Entry(Box)->FLineColor, 65535);
  FDialogs.ColorAnswers.push_back(QColor(Qt::green));
  form.btnSetBrushColor->click();
  EXPECT_EQ(Settings().BrushColor, RgbValueFromColor(Qt::green));
  EXPECT_EQ(Entry(Box)->FBrushColor, RgbValueFromColor(Qt::green));
  EXPECT_EQ(FDialogs.Log.size(), 4u);

  Choose({Label});
  FDialogs.ColorAnswers.push_back(QColor(Qt::red));
  QTest::mousePress(form.shpPenColor, Qt::LeftButton);
  EXPECT_EQ(FDialogs.Log.size(), 4u) << "no colour for what cannot take one";
}

TEST_F(ObjectPropertiesTest, LineWidthsFromTheWidthPanel) {
  Tfrmleafcast& form = Open();
  Choose({Arrow, Blur, Mark});
  form.btnSetLineWidth->click();
  EXPECT_FALSE(form.pnlPixel->isHidden());
  EXPECT_TRUE(form.actSelNextLineWidth->isEnabled());

  form.btnPixel4->setChecked(true);
  form.actSelNextLineWidth->trigger();
  EXPECT_TRUE(form.btnPixel6->isChecked());
  form.btnPixel12->setChecked(true);
  form.actSelNextLineWidth->trigger();
  EXPECT_TRUE(form.btnPixel12->isChecked()) << "the widest stays";
  form.btnPixel1->setChecked(true);
  form.actSelPreviousLineWidth->trigger();
  EXPECT_TRUE(form.btnPixel1->isChecked()) << "the narrowest stays";

  form.btnPixel8->click();
  EXPECT_TRUE(form.pnlPixel->isHidden());
  EXPECT_FALSE(form.actSelNextLineWidth->isEnabled());
  EXPECT_EQ(Settings().LineWidth, 8);
  EXPECT_EQ(Entry(Arrow)->FLineWidth, "8");
  EXPECT_TRUE(Object(Blur).pictureBorder());
  EXPECT_EQ(Entry(Mark)->FLineWidth, "-1") << "a highlight stays a highlight";
  EXPECT_TRUE(Object(Mark).highlight());

  // With the panel closed the width actions move nothing.
  form.actSelNextLineWidth->setEnabled(true);
  form.actSelNextLineWidth->trigger();
  EXPECT_TRUE(form.btnPixel8->isChecked());
}

TEST_F(ObjectPropertiesTest, FillStyleFramesTextBoxesAndKeepsArrowHeadsFilled) {
  Tfrmleafcast& form = Open();
  Choose({Arrow, Note, Box});
  form.cbbBrushStyle->setCurrentIndex(1);
  emit form.cbbBrushStyle->activated(1);
  EXPECT_EQ(Settings().BrushStyle, 1);
  EXPECT_EQ(Object(Note).borderStyle(), VectLineStyle::Solid);
  EXPECT_EQ(Object(Note).borderColor(), 255);
  EXPECT_EQ(Entry(Box)->FBrushStyle, VectFill::Solid);

  form.cbbBrushStyle->setCurrentIndex(0);
  emit form.cbbBrushStyle->activated(0);
  EXPECT_EQ(Settings().BrushStyle, 0);
  EXPECT_EQ(Object(Note).borderStyle(), VectLineStyle::None);
  EXPECT_EQ(Entry(Note)->FBrushStyle, VectFill::Clear);
  EXPECT_EQ(Entry(Box)->FBrushStyle, VectFill::Clear);
  EXPECT_EQ(Object(Arrow).brushStyle(), VectFill::Solid);
  EXPECT_EQ(Entry(Arrow)->FBrushStyle, VectFill::Solid);
}

// Edits go to the object's own entry, also once handles no longer count from 0,
// and a later rebuild of the page shows them.
TEST_F(ObjectPropertiesTest, AfterACutEditsStillReachTheirOwnEntries) {
  Tfrmleafcast& form = Open();
  Choose({Arrow, Note});
  form.actCutExecute();
  ASSERT_EQ(FPage->VectCount(), 4);
  Choose({0});  // the box, first in the view and in the page, its handle no longer 0
  ASSERT_NE(Doc().selectedHandle(0), 0);
  FDialogs.ColorAnswers.push_back(QColor(Qt::blue));
  form.btnSetBrushColor->click();
  EXPECT_EQ(FPage->GetVect(0)->FKind, VectKind::Box);
  EXPECT_EQ(FPage->GetVect(0)->FBrushColor, RgbValueFromColor(Qt::blue));
  EXPECT_EQ(FPage->GetVect(1)->FBrushColor, 0);

  form.cbbBrushStyle->setCurrentIndex(1);
  emit form.cbbBrushStyle->activated(1);
  form.RebuildVectView();
  EXPECT_EQ(Object(0).brushStyle(), VectFill::Solid);
  EXPECT_EQ(Object(0).brushColor(), RgbValueFromColor(Qt::blue));
}

TEST_F(ObjectPropertiesTest, TheToolBarShowsTheObjectReleased) {
  Tfrmleafcast& form = Open();
  Object(Note).setTextAlign(VectAlign::Right);
  Object(Note).setFontHeight(23);
  Object(Note).setBrushStyle(VectFill::Solid);
  Object(Note).setBrushColor(0x00FF00);
  Object(Note).setLineColor(0x0000FF);
  view_events::Click(Surface(), At(200, 40));
  ASSERT_TRUE(Doc().isSelected(Doc().handleAt(Note)));
  EXPECT_EQ(form.cbbTextAlign->currentIndex(), 2);
  EXPECT_EQ(form.edtFontSize->text(), "23");
  EXPECT_EQ(form.cbbBrushStyle->currentIndex(), 1);
  EXPECT_EQ(form.shpBrushColor->palette().color(QPalette::Window), QColor(0, 255, 0));
  EXPECT_EQ(form.shpPenColor->palette().color(QPalette::Window), QColor(255, 0, 0));
  EXPECT_EQ(Settings().FontSize, 21) << "showing a size is not choosing one";
}

TEST_F(ObjectPropertiesTest, ToolBarControlsFollowMixedSelections) {
  Tfrmleafcast& form = Open();
  struct Case {
    std::vector<int> selected;
    bool font, lineColor, lineWidth, fill;
  };
  const Case cases[] = {
      {{Arrow, Note}, true, true, true, true}, {{Blur, Label}, false, false, false, false},
      {{Box, Blur}, false, true, true, true},  {{Mark}, false, true, true, true},
      {{Note}, true, true, false, true},
  };
  for (const Case& c : cases) {
    Doc().unselectAll();
    for (int p : c.selected) Doc().select(Doc().handleAt(p));
    form.UpdateObjectToolbar();
    for (QWidget* w : std::initializer_list<QWidget*>{form.cbbFontName, form.udSize, form.cbbTextAlign,
                                                      form.btnFontSizeAdd, form.btnFontSizeDown})
      EXPECT_EQ(w->isEnabled(), c.font) << w->objectName().toStdString();
    EXPECT_EQ(form.btnSetLineColor->isEnabled(), c.lineColor);
    EXPECT_EQ(form.btnSetLineWidth->isEnabled(), c.lineWidth);
    EXPECT_EQ(form.cbbBrushStyle->isEnabled(), c.fill);
    EXPECT_EQ(form.btnSetBrushColor->isEnabled(), c.fill);
  }
}

TEST_F(ObjectPropertiesTest, DefaultsBeyondTheBoundsGiveTheLargestSize) {
  Settings().FontSize = 100000;
  Tfrmleafcast& form = Open();
  form.actTextExecute();
  EXPECT_EQ(Doc().templateObject().fontHeight(), kMaxFontSize);
  EXPECT_EQ(form.udSize->value(), kMaxFontSize);
}

}  // namespace
