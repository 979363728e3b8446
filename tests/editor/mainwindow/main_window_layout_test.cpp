/*
 * Checks the main window's build against fixed expectations: each name in a list found exactly
 * once, menus and context menus in their order, captions and shortcuts, and buttons that follow
 * their actions' enabled state. It also checks that a language file renames captions while the
 * image buttons keep no text, and that the window still starts when that file is malformed. The
 * last test shows the window at its default size and checks that the tool bar, effect list and
 * buttons are not clipped. It then grows the window and checks where the extra room went.
 */
#include "tests/editor/mainwindow/main_window_fixture.h"

#include "platform/flash/movie_view.h"
#include "platform/vector/vect_view.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>

namespace {

using MainWindowLayoutTest = MainWindowFixture;

// The texts of a menu's entries in order, "-" for a separator and "menu>" for a sub-menu.
QStringList Entries(const QMenu* menu) {
  // Lists object names rather than captions, so a translated caption never changes the result; a
  // sub-menu shows as its own menu's name plus ">", e.g. the File menu yields actOpenPDF, -,
  // actOpenProject, mniReopen1>, and so on.
  QStringList entries;
  for (QAction* action : menu->actions()) {
    if (action->isSeparator())
      entries << "-";
    else if (action->menu())
      entries << action->menu()->objectName() + ">";
    else
      entries << action->objectName();
  }
  return entries;
}

// The drawing-tool buttons that show only an icon; the name check needs each to be a button, and
// the language test needs each to keep an empty caption.
const char* const kImageButtons[] = {"btnZoomOut",   "btnZoomIn",    "btnActual", "btnSelect",    "btntext",
                                     "btnblur",      "btnarrowhead", "btnline",   "btnRectangle", "btnoval",
                                     "btnHighLight", "btnSequence",  "btnacture"};

}  // namespace

TEST_F(MainWindowLayoutTest, EveryComponentCarriesItsName) {
  Tfrmleafcast& form = Start();
  const char* const names[] = {"mm1",
                               "actlst1",
                               "mniReopen1",
                               "mniExit1",
                               "mniHelp2",
                               "mniabout1",
                               "mniContactus1",
                               "pmleft",
                               "pmPreview",
                               "pnlTop",
                               "btnFromWord",
                               "btnPreview",
                               "btnPublish",
                               "btnOption",
                               "btnRecordaudio",
                               "SpeedButton1",
                               "pnlLeft",
                               "ievMleft",
                               "pnlCenter",
                               "ievPreview",
                               "lbdemo",
                               "pnlLeftTool",
                               "pnlToolBar",
                               "cbbFontName",
                               "edtFontSize",
                               "udSize",
                               "btnFontSizeAdd",
                               "btnFontSizeDown",
                               "cbbTextAlign",
                               "btnSetLineColor",
                               "shpPenColor",
                               "btnSetLineWidth",
                               "cbbBrushStyle",
                               "btnSetBrushColor",
                               "shpBrushColor",
                               "btnfit",
                               "pgc1",
                               "tsDesc",
                               "mmoDescription",
                               "tsAttachment",
                               "lvAttach",
                               "tsCode",
                               "mmoCode",
                               "btnCopy",
                               "pnlRight",
                               "flsEffect",
                               "lstEffectLists",
                               "cbbTransitionTime",
                               "edttime",
                               "udTime",
                               "btnSelectpic",
                               "btnAllPic",
                               "pnlBottom",
                               "lblZoom",
                               "tbZoom",
                               "lblSlide",
                               "lblShow",
                               "pbView",
                               "pnlPixel",
                               "clbr6",
                               "btnPixel1",
                               "btnPixel2",
                               "btnPixel4",
                               "btnPixel6",
                               "btnPixel8",
                               "btnPixel12",
                               "tmrVisibleLeft",
                               "actOpenPDF",
                               "actOpenProject",
                               "actSaveProject",
                               "actSaveProjectAs",
                               "actRecord",
                               "actOption",
                               "actSelect",
                               "actText",
                               "actLine",
                               "actRectangle",
                               "actBlur",
                               "actArrowHeader",
                               "actOval",
                               "actHighLight",
                               "actSequence",
                               "actSelectTemplate",
                               "actPublish",
                               "actRemoveLeft",
                               "actRemoveAll",
                               "actSelectAll",
                               "actUnselectAll",
                               "actCut",
                               "actCopy",
                               "actPaste",
                               "actDeleteObj",
                               "actClearObj",
                               "actSelNextLineWidth",
                               "actSelPreviousLineWidth",
                               "actAddAttach",
                               "actRemoveAttach",
                               "actClearAttach",
                               "actZoomIn",
                               "actZoomOut",
                               "actActual",
                               "actApplySelect",
                               "actApplyall"};
  // findChildren searches the whole tree, so a size of exactly one fails both a missing and a
  // duplicated name.
  for (const char* name : names) EXPECT_EQ(form.findChildren<QObject*>(name).size(), 1) << name;
  // These only need to exist as buttons; their count is not checked.
  for (const char* name : kImageButtons) EXPECT_NE(form.findChild<QAbstractButton*>(name), nullptr) << name;
  EXPECT_EQ(form.objectName(), "frmleafcast");
}

TEST_F(MainWindowLayoutTest, MenusInTheirOrder) {
  Tfrmleafcast& form = Start();
  QStringList bar;
  // Every top-level entry is read through its sub-menu, so the bar must hold menus only.
  for (QAction* action : form.mm1->actions()) bar << action->menu()->objectName();
  EXPECT_EQ(bar, QStringList({"mniFile1", "mniEdit1", "mniPublish1", "mniHelp1"}));

  EXPECT_EQ(Entries(form.mniFile1),
            QStringList({"actOpenPDF", "-", "actOpenProject", "mniReopen1>", "-", "actSaveProject", "actSaveProjectAs",
                         "-", "actRecord", "actOption", "-", "mniExit1"}));
  // mniArrowHeader1 appears here as a plain entry, an action of its own beside actArrowHeader.
  EXPECT_EQ(Entries(form.mniEdit1), QStringList({"actSelect", "-", "actText", "actLine", "actRectangle", "actBlur",
                                                 "mniArrowHeader1", "-", "actOval", "actHighLight", "actSequence"}));
  EXPECT_EQ(Entries(form.mniPublish1), QStringList({"actSelectTemplate", "actPublish"}));
  EXPECT_EQ(Entries(form.mniHelp1), QStringList({"mniHelp2", "mniabout1", "-", "mniContactus1"}));
  EXPECT_EQ(Entries(form.pmleft), QStringList({"actOpenPDF", "-", "actRemoveLeft", "actRemoveAll"}));
  EXPECT_EQ(Entries(form.pmPreview), QStringList({"actSelectAll", "actUnselectAll", "-", "actCut", "actCopy",
                                                  "actPaste", "-", "actDeleteObj", "actClearObj"}));
}

TEST_F(MainWindowLayoutTest, CaptionsAndShortCuts) {
  Tfrmleafcast& form = Start();
  struct Case {
    QAction* action;
    const char* caption;
    QKeySequence shortcut;
  };
  // An empty key sequence means the action must have no shortcut at all.
  const Case cases[] = {
      {form.actOpenPDF, "Import PDF", {}},
      {form.actRecord, "&Record Audio", {}},
      {form.actOption, "&Settings", {}},
      {form.actArrowHeader, "Add ArrowHeader", {}},
      {form.mniArrowHeader1, "Add Arrow Header", {}},
      {form.actSelectTemplate, "Preview", {}},
      {form.mniContactus1, "Contact us ...", {}},
      {form.actRemoveLeft, "Remove", QKeySequence(Qt::Key_Delete)},
      {form.actSelectAll, "Select All", QKeySequence(Qt::CTRL | Qt::Key_A)},
      {form.actDeleteObj, "Delete", QKeySequence(Qt::SHIFT | Qt::Key_Delete)},
      {form.actApplySelect, "&Apply to the select Slide", {}},
      {form.actApplyall, "&Apply to all Slides", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.action->text(), c.caption) << c.action->objectName().toStdString();
    EXPECT_EQ(c.action->shortcut(), c.shortcut) << c.action->objectName().toStdString();
  }
  EXPECT_EQ(form.btnFromWord->text(), "&Import PDF");
  // Compared verbatim, trailing space included.
  EXPECT_EQ(form.btnPixel8->text(), "8Pixel ");
  // With no pages the counter reads zero of zero.
  EXPECT_EQ(form.lblSlide->text(), "Page 0 of 0");
  EXPECT_EQ(form.lbdemo->text(), "Click to see demo");
  EXPECT_EQ(form.cbbTransitionTime->count(), 10);
  // Ten transition times, with the second one chosen.
  EXPECT_EQ(form.cbbTransitionTime->currentIndex(), 1);
  EXPECT_EQ(form.pgc1->tabText(form.pgc1->indexOf(form.tsAttachment)), "References and Attachment");
  EXPECT_TRUE(form.btnSelect->isChecked());
  // The default line width, 12, is shown over the design choice of 1.
  EXPECT_TRUE(form.btnPixel12->isChecked());
}

TEST_F(MainWindowLayoutTest, ButtonsRunTheirActionsAndFollowTheirState) {
  Tfrmleafcast& form = Start();
  int runs = 0;
  // The button reaches actOpenPDF's triggered signal, counted by this connection.
  QObject::connect(form.actOpenPDF, &QAction::triggered, [&] { ++runs; });
  form.btnFromWord->click();
  EXPECT_EQ(runs, 1);
  form.mniArrowHeader1->trigger();
  int arrows = 0;
  // Connected after the first trigger above, so only the trigger below, made with the action
  // enabled, can count.
  QObject::connect(form.actArrowHeader, &QAction::triggered, [&] { ++arrows; });
  form.actArrowHeader->setEnabled(true);
  form.mniArrowHeader1->trigger();
  EXPECT_EQ(arrows, 1);
  form.actArrowHeader->setEnabled(false);
  // Disabling the action disables the menu entry and the image button with it; enabling actPublish
  // likewise enables its button.
  EXPECT_FALSE(form.mniArrowHeader1->isEnabled());
  EXPECT_FALSE(form.btnarrowhead->isEnabled());
  form.actPublish->setEnabled(true);
  EXPECT_TRUE(form.btnPublish->isEnabled());
}

TEST_F(MainWindowLayoutTest, LanguageFileTranslatesButImageButtonsStayBare) {
  // A key with nothing before the dot sets the form's own caption, and "||" inside a value stands
  // for a line break, as the tab text checked below shows.
  std::string section =
      "[frmleafcast]\n.Caption=Book Editor\nbtnFromWord.Caption=PDF holen\n"
      "actOpenPDF.Caption=PDF importieren\ntsCode.Caption=Code||zum Einbetten\n"
      "lbdemo.Caption=Demo ansehen\n";
  // Each image button is offered a caption equal to its name, which must not reach it.
  for (const char* name : kImageButtons) section += std::string(name) + ".Caption=" + name + "\n";
  WriteLanguageFile(section);

  Tfrmleafcast& form = Start();
  for (const char* name : kImageButtons) EXPECT_TRUE(form.findChild<QAbstractButton*>(name)->text().isEmpty()) << name;
  // Translated after the title was set, so the file's caption wins.
  EXPECT_EQ(form.windowTitle(), "Book Editor");
  EXPECT_EQ(form.btnFromWord->text(), "PDF holen");
  EXPECT_EQ(form.actOpenPDF->text(), "PDF importieren");
  EXPECT_EQ(form.pgc1->tabText(form.pgc1->indexOf(form.tsCode)), "Code\nzum Einbetten");
  EXPECT_EQ(form.lbdemo->text(), "Demo ansehen");
}

TEST_F(MainWindowLayoutTest, BrokenLanguageFileStillLetsTheWindowStart) {
  // Values that are not numbers for a width and a font size, and a line of junk, in an otherwise
  // valid file.
  WriteLanguageFile("[frmleafcast]\npnlLeft.Width=wide\n[Font]\nSize=x\n\xff\xfe garbage\n");
  // Installed after the file is written but before Start, so the effect movie the check below
  // expects can be loaded.
  InstallViewer();
  Tfrmleafcast& form = Start();
  // The window still loaded its effect preview and its font list despite the unreadable entries.
  EXPECT_TRUE(form.flsEffect->HasMovie());
  EXPECT_GT(form.cbbFontName->count(), 0);
}

namespace {

// The parts of `panel` that stick out of it.
QStringList CutOff(const QWidget* panel) {
  QStringList cut;
  // Only direct children visible within the panel count; a child's geometry is in the panel's
  // coordinates, so it must lie wholly inside rect(). E.g. a panel 300 wide holding a child at x
  // 280 and 40 wide, which ends at 319, is reported.
  for (const QWidget* child : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (child->isVisibleTo(panel) && !panel->rect().contains(child->geometry())) cut << child->objectName();
  return cut;
}

}  // namespace

// At the window's default (and least) size everything can be read and reached; a larger
// window gives the page and the panels more room.
TEST_F(MainWindowLayoutTest, EverythingFitsAtTheDefaultSizeAndGrowsWithTheWindow) {
  Tfrmleafcast& form = StartWithBook();
  form.show();
  // The tool bar starts hidden, so it is shown here to be measured.
  form.pnlToolBar->show();
  // Lets the pending layout and show events run, so the sizes read below are the laid-out ones.
  QCoreApplication::processEvents();
  ASSERT_EQ(form.size(), QSize(1100, 717));

  EXPECT_EQ(CutOff(form.pnlToolBar), QStringList());
  // The tool bar lies over the editor view, inside its frame.
  EXPECT_TRUE(form.ievPreview->contentsRect().contains(form.pnlToolBar->geometry()));
  // The left tool panel must not cover any part of the page area.
  EXPECT_FALSE(form.pnlLeftTool->geometry().intersects(form.ievPreview->viewport()->geometry()));

  EXPECT_GE(form.grpEffectPreview->width(), form.grpEffectPreview->minimumSizeHint().width()) << "its heading";
  QListWidget& effects = *form.lstEffectLists;
  EXPECT_FALSE(effects.horizontalScrollBar()->isVisible());
  for (int row = 0; row < effects.count(); ++row) {
    const QRect item = effects.visualItemRect(effects.item(row));
    // Wraps the item's text to its width less 4 pixels and an unbounded height; the item must be
    // at least as tall as that, and the text no wider than the item.
    const QRect text = effects.fontMetrics().boundingRect(QRect(0, 0, item.width() - 4, 10000), Qt::TextWordWrap,
                                                          effects.item(row)->text());
    EXPECT_GE(item.height(), text.height()) << effects.item(row)->text().toStdString();
    EXPECT_LE(text.width(), item.width()) << effects.item(row)->text().toStdString();
  }
  for (QPushButton* button : {form.btnSelectpic, form.btnAllPic})
    EXPECT_GE(button->width(), button->sizeHint().width()) << button->objectName().toStdString();

  EXPECT_FALSE(form.pbView->isVisible()) << "no empty box while nothing is in progress";

  const QSize view = form.ievPreview->viewport()->size();
  const int right = form.pnlRight->width();
  form.resize(1600, 1000);
  QCoreApplication::processEvents();
  // Growing from 1100 x 717 to 1600 x 1000 adds 500 by 283; more than 300 and 200 of that must
  // reach the page view, while the right panel keeps at least its width.
  EXPECT_GT(form.ievPreview->viewport()->width(), view.width() + 300);
  EXPECT_GT(form.ievPreview->viewport()->height(), view.height() + 200);
  EXPECT_GE(form.pnlRight->width(), right);
  // The tool bar must still fit after the resize.
  EXPECT_EQ(CutOff(form.pnlToolBar), QStringList());
}
