/*
 * Checks which commands, tool-bar controls and labels the main window enables or shows in each
 * state: an empty book, a book with pages, various kinds of vector objects selected, and drawing
 * defaults taken from the global settings. Each test starts the window through the fixture and
 * changes the state directly, by appending images, selecting objects or setting fields of the
 * settings. It then calls the window's matching update or show method itself before reading
 * enabled states, texts and checks, so the result does not depend on signals firing.
 */
#include "tests/editor/mainwindow/main_window_fixture.h"

#include "platform/thumbs/thumb_list_view.h"
#include "platform/vector/vect_color.h"
#include "platform/vector/vect_view.h"

#include <QAction>
#include <QComboBox>
#include <QFont>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

namespace {

using CommandStatesTest = MainWindowFixture;

// Actions that need at least one page: the first two tests expect every one of them off with no
// page and on once a page is selected.
QList<QAction*> PageActions(Tfrmleafcast& f) {
  return {f.actSaveProject, f.actSaveProjectAs, f.actSelectTemplate, f.actPublish,    f.actRecord,
          f.actOption,      f.actApplySelect,   f.actApplyall,       f.actRemoveLeft, f.actRemoveAll};
}

// Drawing tools, checked in the same loops as the page actions, so they follow the same rule: off
// with no page, on with a selected page.
QList<QAction*> ToolActions(Tfrmleafcast& f) {
  return {f.actSelect, f.actLine,      f.actArrowHeader, f.actRectangle, f.actOval,
          f.actText,   f.actHighLight, f.actBlur,        f.actSequence};
}

}  // namespace

TEST_F(CommandStatesTest, EmptyBookOffersOnlyWhatNeedsNoPage) {
  Tfrmleafcast& form = Start();
  // Joining the two lists checks page and tool actions in one loop; the object name streamed on
  // failure tells which action broke the rule.
  for (QAction* action : PageActions(form) + ToolActions(form))
    EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
  for (QAction* action : {form.actOpenPDF, form.actOpenProject})
    EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
  EXPECT_FALSE(form.btnPublish->isEnabled());
  EXPECT_FALSE(form.udTime->isEnabled());
  // The attachment tab stays in the tab widget while hidden, so indexOf still finds it and
  // isTabVisible reports whether it is shown.
  EXPECT_FALSE(form.pgc1->isTabVisible(form.pgc1->indexOf(form.tsAttachment)));
  EXPECT_FALSE(form.lbdemo->isHidden());
  EXPECT_EQ(form.lblSlide->text(), "Page 0 of 0");
  // Object editing commands are expected off as well, since there is no page to hold objects.
  for (QAction* action : {form.actClearObj, form.actPaste, form.actSelectAll, form.actCut})
    EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
}

TEST_F(CommandStatesTest, PagesEnableThePageCommands) {
  Tfrmleafcast& form = Start();
  // Both pages are appended from the same file; two pages let the selected index 1 read as page 2
  // below.
  WriteFile(Data("1.jpg"), "x");
  form.ievMleft->appendImage(QString::fromStdString(Data("1.jpg")));
  form.ievMleft->appendImage(QString::fromStdString(Data("1.jpg")));
  // The selection is made without the selection event, so the two update calls that follow are
  // what bring the actions up to date.
  form.ievMleft->selectWithoutEvent(1);
  form.UpdatePageActions();
  form.UpdateToolActions();
  for (QAction* action : PageActions(form) + ToolActions(form))
    EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
  // The label counts from one: selected index 1 of two pages reads "Page 2 of 2".
  EXPECT_EQ(form.lblSlide->text(), "Page 2 of 2");
  EXPECT_TRUE(form.pgc1->isTabVisible(form.pgc1->indexOf(form.tsAttachment)));
  EXPECT_TRUE(form.lbdemo->isHidden());
  EXPECT_TRUE(form.edttime->isEnabled());
}

TEST_F(CommandStatesTest, ToolBarControlsFollowTheKindsSelected) {
  Tfrmleafcast& form = Start();
  lc::VectDocument& document = form.ievPreview->document();
  // Adds an object to the preview's document, gives it the kind and returns its handle, so the
  // cases can name objects by kind.
  auto add = [&](int kind) {
    const int handle = document.addObject();
    document.object(handle).setKind(kind);
    return handle;
  };
  const int line = add(lc::VectKind::Line);
  const int box = add(lc::VectKind::Box);
  const int text = add(lc::VectKind::TextBox);
  const int picture = add(lc::VectKind::Picture);
  const int label = add(lc::VectKind::Label);

  // Six font controls that must all share one enabled state in every case.
  QWidget* const font[] = {form.cbbFontName,    form.edtFontSize,     form.udSize,
                           form.btnFontSizeAdd, form.btnFontSizeDown, form.cbbTextAlign};
  struct Case {
    std::vector<int> selected;
    bool fontOn, lineColorOn, lineWidthOn, fillOn;
  };
  // A line uses colour and width but no fill; a box adds fill; a text box uses font, colour and
  // fill but no width; pictures and labels use none. A mixed selection turns a group on when any
  // selected kind uses it, so line plus text turns on all four.
  const Case cases[] = {
      {{}, false, false, false, false},       {{line}, false, true, true, false},
      {{box}, false, true, true, true},       {{text}, true, true, false, true},
      {{line, text}, true, true, true, true}, {{picture, label}, false, false, false, false},
  };
  for (const Case& c : cases) {
    // Each case starts from an empty selection, so selections do not build up from one case to the
    // next.
    document.unselectAll();
    for (int handle : c.selected) document.select(handle);
    // Both updates are needed because the case checks tool-bar controls and edit actions.
    form.UpdateObjectToolbar();
    form.UpdateEditActions();
    const std::string what = "selection of " + std::to_string(c.selected.size());
    for (QWidget* control : font)
      EXPECT_EQ(control->isEnabled(), c.fontOn) << what << " " << control->objectName().toStdString();
    EXPECT_EQ(form.btnSetLineColor->isEnabled(), c.lineColorOn) << what;
    EXPECT_EQ(form.btnSetLineWidth->isEnabled(), c.lineWidthOn) << what;
    EXPECT_EQ(form.cbbBrushStyle->isEnabled(), c.fillOn) << what;
    EXPECT_EQ(form.btnSetBrushColor->isEnabled(), c.fillOn) << what;
    // Cut, copy and delete follow only whether anything is selected, whatever the kinds.
    for (QAction* action : {form.actCut, form.actCopy, form.actDeleteObj})
      EXPECT_EQ(action->isEnabled(), !c.selected.empty()) << what;
    // Clear and select all stay on because the document holds five objects in every case; paste is
    // expected off, since no copy is made in this test.
    EXPECT_TRUE(form.actClearObj->isEnabled());
    EXPECT_TRUE(form.actSelectAll->isEnabled());
    EXPECT_FALSE(form.actPaste->isEnabled());
  }
  // The tooltip names the current width; this test sets no width, so "12 Pixel" is the width the
  // window starts with under the fixture.
  EXPECT_EQ(form.btnSetLineWidth->toolTip(), "12 Pixel");
}

TEST_F(CommandStatesTest, DrawingDefaultsShowInTheToolBar) {
  editor::TcdSettings& settings = *editor::GlobalSettings;
  settings.FontSize = 17;
  settings.TextAlign = 2;
  settings.BrushStyle = 1;
  settings.LineColor = 0x0000ff00;   // green
  settings.BrushColor = 0x00ff0000;  // blue
  settings.LineWidth = 6;
  Tfrmleafcast& form = Start();
  // At least two families are needed so that item 1 exists and a match cannot be mistaken for the
  // first item.
  ASSERT_GT(form.cbbFontName->count(), 1);

  const QString family = form.cbbFontName->itemText(1);
  // The lowercased family name checks that matching ignores letter case.
  settings.FontName = family.toLower().toStdString();
  form.ShowDrawingDefaults();
  EXPECT_EQ(form.cbbFontName->currentIndex(), 1) << "letter case does not matter";
  EXPECT_EQ(form.udSize->value(), 17);
  EXPECT_EQ(form.edtFontSize->text(), "17");
  EXPECT_EQ(form.cbbTextAlign->currentIndex(), 2);
  EXPECT_EQ(form.cbbBrushStyle->currentIndex(), 1);
  // The expected colours show that the setting keeps red in the lowest byte and blue in the third:
  // 0x0000ff00 is (0,255,0) and 0x00ff0000 is (0,0,255).
  EXPECT_EQ(form.shpPenColor->palette().color(QPalette::Window), QColor(0, 255, 0));
  EXPECT_EQ(form.shpBrushColor->palette().color(QPalette::Window), QColor(0, 0, 255));
  // Width 6 has its own button, and that button ends up checked.
  EXPECT_TRUE(form.btnPixel6->isChecked());

  // A width without a button changes nothing shown for the width; a font that is not
  // installed shows as the font drawn in its place, never as an empty box.
  settings.LineWidth = 5;
  settings.FontName = "No Such Font Anywhere";
  form.ShowDrawingDefaults();
  EXPECT_TRUE(form.btnPixel6->isChecked());
  // The combo shows the family that Qt substitutes for the missing font, as QFontInfo reports it.
  EXPECT_EQ(form.cbbFontName->currentText(), QFontInfo(QFont("No Such Font Anywhere")).family());
  EXPECT_GE(form.cbbFontName->currentIndex(), 0);
  // Showing the substitute does not write it back into the settings.
  EXPECT_EQ(settings.FontName, "No Such Font Anywhere");
}

TEST_F(CommandStatesTest, FontListHoldsTheInstalledFamilies) {
  Tfrmleafcast& form = Start();
  QComboBox box;
  box.addItem("stale");
  // FillFontList replaces whatever the box held, and no family whose name starts with '@' may
  // appear.
  form.FillFontList(&box);
  EXPECT_EQ(box.findText("stale"), -1);
  EXPECT_GT(box.count(), 0);
  for (int i = 0; i < box.count(); ++i) EXPECT_FALSE(box.itemText(i).startsWith('@'));
}
