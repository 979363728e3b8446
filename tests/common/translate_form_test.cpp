/*
 * Exercises TranslateForm, which reads a language file and applies its lines to a form and its
 * child components, and FindFormComponent, which looks a component up by name. TestForm builds a
 * form with one component of each addressed kind, and WriteLanguage stores a language text in a
 * temporary file. The tests cover each kind of property line, bad lines that must be skipped while
 * the rest still apply, font and layout-direction settings, a missing file, and name lookup that
 * ignores letter case.
 */
#include "common/translate_form.h"

#include "platform/atomic_file.h"
#include "tests/support/scoped_temp_dir.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// A small form with one component of each kind a language file addresses.
struct TestForm {
  QWidget form;
  QPushButton* btnOK = new QPushButton("OK", &form);
  QLabel* lblInfo = new QLabel("info", &form);
  QLineEdit* edtName = new QLineEdit(&form);
  QComboBox* cbbMode = new QComboBox(&form);
  QListWidget* lstItems = new QListWidget(&form);
  QTreeWidget* tvNodes = new QTreeWidget(&form);
  QTabWidget* pgc = new QTabWidget(&form);
  // Created without a parent: the constructor's addTab puts it into pgc, and from then on it is
  // deleted with the form.
  QWidget* tsDesc = new QWidget;
  QGroupBox* grpType = new QGroupBox(&form);
  // The radio buttons get no object names. grpType.Items reaches them through their group, and the
  // last test shows FindFormComponent does not find rb1 by name.
  QRadioButton* rb1 = new QRadioButton(grpType);
  QRadioButton* rb2 = new QRadioButton(grpType);
  QPlainTextEdit* mmoNotes = new QPlainTextEdit(&form);
  QAction* actOpen = new QAction("Open", &form);

  TestForm() {
    form.setObjectName("frmTest");
    form.setWindowTitle("Title");
    form.resize(400, 300);
    // Language lines address components by these object names. The tab page is named on its own,
    // so tsDesc.Caption can set its tab text.
    for (auto [o, n] : std::initializer_list<std::pair<QObject*, const char*>>{{btnOK, "btnOK"},
                                                                               {lblInfo, "lblInfo"},
                                                                               {edtName, "edtName"},
                                                                               {cbbMode, "cbbMode"},
                                                                               {lstItems, "lstItems"},
                                                                               {tvNodes, "tvNodes"},
                                                                               {pgc, "pgc1"},
                                                                               {tsDesc, "tsDesc"},
                                                                               {grpType, "grpType"},
                                                                               {mmoNotes, "mmoNotes"},
                                                                               {actOpen, "actOpen"}})
      o->setObjectName(n);
    cbbMode->addItems({"a", "b", "c"});
    // A current index other than 0 lets the test check that replacing the items keeps the
    // selection.
    cbbMode->setCurrentIndex(1);
    pgc->addTab(tsDesc, "Desc");
    tvNodes->setColumnCount(2);
    // Two top-level nodes, the first with a child, so tvNodes.Items can be checked in tree order
    // when it holds fewer texts than there are nodes.
    auto* root = new QTreeWidgetItem(tvNodes, QStringList{"root"});
    new QTreeWidgetItem(root, QStringList{"child"});
    new QTreeWidgetItem(tvNodes, QStringList{"second"});
  }
};

// Writes text as Test.lng in dir and returns the path. An empty string from WriteFileAtomically
// means success, so any other return fails the test.
std::string WriteLanguage(const ScopedTempDir& dir, const std::string& text) {
  const std::string file = dir / "Test.lng";
  EXPECT_EQ(platform::WriteFileAtomically(file, text), "");
  return file;
}

TEST(TranslateFormTest, AppliesEveryKindOfLine) {
  ScopedTempDir dir;
  TestForm f;
  // "[FRMTEST]" and "btnok" differ in case from the object names yet still apply. "||" becomes a
  // line break, and the hint's outer spaces are trimmed. Quotes keep "||" inside one combo item.
  // Lines with an empty component name, ".Caption" and ".Top", address the form itself.
  const std::string file = WriteLanguage(dir,
                                         "[Font]\nCharSet=russian\n"
                                         "[FRMTEST]\n"
                                         ".Caption=Main window\n"
                                         "btnok.Caption=&Yes||really\n"
                                         "btnOK.Hint=  Press me  \n"
                                         "lblInfo.Caption=Label\n"
                                         "edtName.Text=name\n"
                                         "cbbMode.Items=x||y||\"z||w\"\n"
                                         "lstItems.Items=one||two\n"
                                         "tvNodes.Items=R||C\n"
                                         "tvNodes.Columns=Title||Type||Extra\n"
                                         "tsDesc.Caption=Beschreibung\n"
                                         "grpType.Caption=Type\n"
                                         "grpType.Items=First||Second||Third\n"
                                         "mmoNotes.Lines=l1||l2\n"
                                         "actOpen.Caption=Open PDF\n"
                                         "frmTest.Width=640\n"
                                         ".Top=25\n");
  EXPECT_TRUE(common::TranslateForm(&f.form, file));
  EXPECT_EQ(f.form.windowTitle(), "Main window");
  EXPECT_EQ(f.btnOK->text(), "&Yes\nreally");
  EXPECT_EQ(f.btnOK->toolTip(), "Press me");
  EXPECT_EQ(f.lblInfo->text(), "Label");
  EXPECT_EQ(f.edtName->text(), "name");
  ASSERT_EQ(f.cbbMode->count(), 3);
  EXPECT_EQ(f.cbbMode->itemText(2), "z||w");
  // Replacing the combo box items keeps the earlier current index.
  EXPECT_EQ(f.cbbMode->currentIndex(), 1);
  ASSERT_EQ(f.lstItems->count(), 2);
  EXPECT_EQ(f.lstItems->item(1)->text(), "two");
  EXPECT_EQ(f.tvNodes->topLevelItem(0)->text(0), "R");
  EXPECT_EQ(f.tvNodes->topLevelItem(0)->child(0)->text(0), "C");
  EXPECT_EQ(f.tvNodes->topLevelItem(1)->text(0), "second");  // fewer texts than nodes
  EXPECT_EQ(f.tvNodes->headerItem()->text(1), "Type");       // more captions than columns
  // The extra caption is dropped; it does not add a third column.
  EXPECT_EQ(f.tvNodes->columnCount(), 2);
  EXPECT_EQ(f.pgc->tabText(0), "Beschreibung");
  EXPECT_EQ(f.grpType->title(), "Type");
  // The group's Items go to its radio buttons in order; the third text has no button to receive
  // it.
  EXPECT_EQ(f.rb2->text(), "Second");
  EXPECT_EQ(f.mmoNotes->toPlainText(), "l1\nl2");
  EXPECT_EQ(f.actOpen->text(), "Open PDF");
  EXPECT_EQ(f.form.width(), 640);
  EXPECT_EQ(f.form.y(), 25);
  // After "CharSet=russian" the test expects the CharSet property to read 204 on the form and on
  // its child components.
  EXPECT_EQ(f.form.property("CharSet").toInt(), 204);
  EXPECT_EQ(f.btnOK->property("CharSet").toInt(), 204);
}

TEST(TranslateFormTest, LinesThatDoNotApplyAreLeftOutAndTheRestStillApply) {
  ScopedTempDir dir;
  TestForm f;
  // Every line of the section except the last is malformed, names no component, or sets an
  // unsupported property, and [frmOther] belongs to another form. All of these must be skipped
  // while the final Caption line still applies.
  const std::string file = WriteLanguage(dir,
                                         "[frmTest]\n"
                                         "btnOK.Font.Size=10\n"  // three parts
                                         "btnOK=no property\n"   // one part
                                         "btnOK.=empty property\n"
                                         "no equals sign\n"
                                         "btnMissing.Caption=x\n"  // no such component
                                         "btnOK.Enabled=0\n"       // not a property a language file sets
                                         "btnOK.Width=wide\n"      // not a number
                                         "btnOK.Caption=after the bad lines\n"
                                         "[frmOther]\n"
                                         "btnOK.Caption=other form\n");
  EXPECT_TRUE(common::TranslateForm(&f.form, file));
  EXPECT_EQ(f.btnOK->text(), "after the bad lines");
  // "btnOK.Enabled=0" is ignored, so the button stays enabled.
  EXPECT_TRUE(f.btnOK->isEnabled());
}

TEST(TranslateFormTest, FontAndDirection) {
  ScopedTempDir dir;
  struct Case {
    const char* font;
    int pointSize;
    Qt::LayoutDirection direction;
  };
  // The layout direction is application-wide and the cases run in order, so the second case, whose
  // BiDiMode is ignored, still sees the right-to-left direction the first case set.
  const Case cases[] = {
      {"[Font]\nSize=13\nName=dejavu sans\nBiDiMode=1\n", 13, Qt::RightToLeft},
      {"[Font]\nBiDiMode=7\n", -1, Qt::RightToLeft},                        // ignored: stays as the case above left it
      {"[Font]\nSize=0\nName=No Such Font Family\n", -1, Qt::LeftToRight},  // missing BiDiMode: left to right
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.font);
    TestForm f;
    // The font is recorded first so that cases without a usable Size, such as Size=0, can check
    // the point size is unchanged.
    const QFont before = f.form.font();
    common::TranslateForm(&f.form, WriteLanguage(dir, c.font));
    EXPECT_EQ(f.form.font().pointSize(), c.pointSize > 0 ? c.pointSize : before.pointSize());
    EXPECT_EQ(QGuiApplication::layoutDirection(), c.direction);
  }
  // Resets the application-wide direction so the last check, and any test after this one, start
  // left to right.
  QGuiApplication::setLayoutDirection(Qt::LeftToRight);
  TestForm f;
  common::TranslateForm(&f.form, WriteLanguage(dir, "[Font]\nName=DEJAVU SANS\n"));
  // The family name matches regardless of case and ends up in the spelling "DejaVu Sans".
  EXPECT_EQ(f.form.font().family(), "DejaVu Sans");
}

TEST(TranslateFormTest, MissingFileChangesNoText) {
  TestForm f;
  // A missing file still returns true and changes no text. The form's CharSet property is expected
  // to read 1.
  EXPECT_TRUE(common::TranslateForm(&f.form, "/no/such/file.lng"));
  EXPECT_EQ(f.form.windowTitle(), "Title");
  EXPECT_EQ(f.btnOK->text(), "OK");
  EXPECT_EQ(f.form.property("CharSet").toInt(), 1);
  EXPECT_EQ(f.form.layoutDirection(), Qt::LeftToRight);
}

TEST(TranslateFormTest, FindFormComponentIgnoresCase) {
  TestForm f;
  // An empty name returns the form itself, and names match regardless of letter case. An action
  // counts as a component, but rb1, which has no object name, is not found.
  EXPECT_EQ(common::FindFormComponent(&f.form, ""), &f.form);
  EXPECT_EQ(common::FindFormComponent(&f.form, "FRMTEST"), &f.form);
  EXPECT_EQ(common::FindFormComponent(&f.form, "Actopen"), f.actOpen);
  EXPECT_EQ(common::FindFormComponent(&f.form, "rb1"), nullptr);
}

}  // namespace
