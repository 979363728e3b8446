// What counts as a change of the book: every edit that Save Project would write marks it,
// so that the title shows it and closing asks before the book is lost; what Save Project
// would write as it was does not.
#include "editor/dialogs/attachments_dialog.h"
#include "editor/dialogs/option_dialog.h"
#include "platform/imaging/picture_file.h"
#include "platform/thumbs/thumb_geometry.h"
#include "platform/thumbs/thumb_list_view.h"
#include "platform/vector/vect_view.h"
#include "tests/editor/mainwindow/main_window_fixture.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest/QTest>

#include <functional>

namespace {

class BookChangesTest : public MainWindowFixture {
 public:
  // Saving adds to the recent projects, which must stay this test's own.
  BookChangesTest() : FConfig("XDG_CONFIG_HOME", (FTemp / "config").c_str()) {}

  void SetUp() override {
    // Provides the viewer, the default pictures and eight empty template files, template1.jpg to
    // template8.jpg.
    InstallViewer();
    InstallDefaultPictures();
    for (int i = 1; i <= 8; ++i) Install("Templates/template" + std::to_string(i) + ".jpg", "");
    // Creates the pictures folder before the two pictures are saved into it.
    QDir().mkpath(Picked(""));
    for (const char* name : {"red.jpg", "blue.jpg"}) {
      QImage picture(200, 100, QImage::Format_RGB32);
      // The first letter of the name decides the colour: 'r' gives red, anything else blue.
      picture.fill(name[0] == 'r' ? Qt::red : Qt::blue);
      lc::SavePicture(picture, Picked(name));
    }
  }

  QString Picked(const char* name) const { return QString::fromStdString(FTemp / ("pictures/" + std::string(name))); }
  ScriptedDialogs& Dialogs() { return FDialogs; }
  ScopedEnv FConfig;

  // The Settings command with `choose` done in the dialog before it is closed.
  void InSettings(Tfrmleafcast& form, const std::function<void(TfrmOption&)>& choose) {
    // The dialog is modal and runs inside the trigger, so WhenShown must be armed before it.
    WhenShown<TfrmOption>(choose);
    form.actOption->trigger();
  }

  // A shown window whose book of two pages, with its logo and photo, has just been saved as
  // the project `name`: nothing in it is unsaved.
  Tfrmleafcast& StartSaved(const std::string& name) {
    // Drops the window of the previous case, so each case starts from a new form.
    FForm.reset();
    Tfrmleafcast& form = StartWithBook();
    form.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Shows page 0, so the description, retain time, effect and object edits act on it.
    form.ievMleft->selectWithoutEvent(0);
    form.ievMleftImageSelect(0);
    // Settings are confirmed once before the save, so whatever confirming changes is already
    // saved. A later case that confirms again then sees no change.
    InSettings(form, [](TfrmOption& option) { option.btnOK->click(); });
    // Answers the save-as dialog with a project file named after the case, under the temporary
    // folder.
    FDialogs.SaveAnswers.push_back(QString::fromStdString(FTemp / ("projects/" + name + ".xml")));
    form.actSaveProjectAs->trigger();
    EXPECT_FALSE(form.HasUnsavedChanges());
    // The log is cleared so that each case counts only the dialogs of its own edit and close.
    FDialogs.Log.clear();
    // The keys go where the user's would: to the main window, back from the dialogs.
    form.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    return form;
  }

  void DragFirstPageBelowSecond(Tfrmleafcast& form) {
    lc::ThumbListView& list = *form.ievMleft;
    // Presses at the centre of thumbnail 0 and first moves 12 px down. It then releases 20 px
    // right of and 10 px below the bottom-left corner of thumbnail 1.
    const QPoint start = lc::ThumbRect(list.thumbGeometry(), 0, list.scrollOffset()).center();
    const QPoint below = lc::ThumbRect(list.thumbGeometry(), 1, list.scrollOffset()).bottomLeft() + QPoint(20, 10);
    QTest::mousePress(list.viewport(), Qt::LeftButton, {}, start);
    QTest::mouseMove(list.viewport(), start + QPoint(0, 12));
    QTest::mouseMove(list.viewport(), below);
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, below);
  }
};

TEST_F(BookChangesTest, EveryEditThatSaveWritesMarksTheBookAndClosingAsks) {
  using Edit = std::function<void(BookChangesTest&, Tfrmleafcast&)>;
  struct Case {
    const char* what;
    Edit edit;
    bool changes;
  };
  // Every case runs on its own freshly saved project. The last three cases must leave the book
  // unchanged.
  const std::vector<Case> cases{
      {"a description typed",
       [](BookChangesTest&, Tfrmleafcast& form) {
         form.mmoDescription->setFocus();
         QTest::keyClicks(form.mmoDescription, "Intro");
       },
       true},
      {"a retain time stepped", [](BookChangesTest&, Tfrmleafcast& form) { form.udTime->stepBy(2); }, true},
      {"an effect applied to the page",
       [](BookChangesTest&, Tfrmleafcast& form) {
         form.lstEffectLists->setCurrentRow(5);
         form.btnSelectpic->click();
       },
       true},
      {"an effect applied to every page",
       [](BookChangesTest&, Tfrmleafcast& form) {
         form.lstEffectLists->setCurrentRow(7);
         form.btnAllPic->click();
       },
       true},
      {"the pages reordered by a drag",
       [](BookChangesTest& t, Tfrmleafcast& form) { t.DragFirstPageBelowSecond(form); }, true},
      {"a page removed",
       [](BookChangesTest&, Tfrmleafcast& form) {
         form.ievMleft->setFocus();
         QTest::keyClick(form.ievMleft, Qt::Key_Delete);
       },
       true},
      {"an object deleted",
       [](BookChangesTest&, Tfrmleafcast& form) {
         // Clicks at page point (100,100) to select the object there, then deletes it.
         QTest::mouseClick(form.ievPreview->viewport(), Qt::LeftButton, {},
                           form.ievPreview->pageToView(QPointF(100, 100)).toPoint());
         form.actDeleteObj->trigger();
       },
       true},
      {"an attachment added",
       [](BookChangesTest&, Tfrmleafcast& form) {
         WhenShown<TfrmAttachments>([](TfrmAttachments& dialog) {
           dialog.edtTitle->setText("Home");
           dialog.edtPath->setText("http://example.org/");
           dialog.btnOK->click();
         });
         form.actAddAttach->trigger();
       },
       true},
      {"another logo chosen",
       [](BookChangesTest& t, Tfrmleafcast& form) {
         t.Dialogs().OpenAnswers.push_back({t.Picked("red.jpg")});
         t.InSettings(form, [](TfrmOption& option) {
           option.btnadd->click();
           option.btnOK->click();
         });
       },
       true},
      {"another photo chosen",
       [](BookChangesTest& t, Tfrmleafcast& form) {
         t.Dialogs().OpenAnswers.push_back({t.Picked("blue.jpg")});
         t.InSettings(form, [](TfrmOption& option) {
           option.btnbrowse->click();
           option.btnOK->click();
         });
       },
       true},
      {"the photo removed",
       [](BookChangesTest& t, Tfrmleafcast& form) {
         t.InSettings(form, [](TfrmOption& option) {
           option.btnremove->click();
           option.btnOK->click();
         });
       },
       true},
      // What Save Project writes stays as it was.
      {"the settings confirmed with the same pictures",
       [](BookChangesTest& t, Tfrmleafcast& form) {
         t.InSettings(form, [](TfrmOption& option) {
           // A typed name, confirmed with the same logo and photo, counts as no change.
           option.edtname->setText("Anna");
           option.btnOK->click();
         });
       },
       false},
      {"a logo chosen, then the settings cancelled",
       [](BookChangesTest& t, Tfrmleafcast& form) {
         t.Dialogs().OpenAnswers.push_back({t.Picked("red.jpg")});
         t.InSettings(form, [](TfrmOption& option) {
           option.btnadd->click();
           option.btncancel->click();
         });
       },
       false},
      {"another page shown",
       [](BookChangesTest&, Tfrmleafcast& form) {
         // Clicking thumbnail 1 only shows that page, so nothing to be saved changes.
         const QPoint second = lc::ThumbRect(form.ievMleft->thumbGeometry(), 1, form.ievMleft->scrollOffset()).center();
         QTest::mouseClick(form.ievMleft->viewport(), Qt::LeftButton, {}, second);
       },
       false},
  };
  // Numbers the project files Book1, Book2 and so on, so no case saves over another case's file.
  int project = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tfrmleafcast& form = StartSaved("Book" + std::to_string(++project));
    c.edit(*this, form);

    EXPECT_EQ(form.HasUnsavedChanges(), c.changes);
    // The title's mark follows once the window waits for input.
    WaitForInput();
    EXPECT_EQ(form.isWindowModified(), c.changes);
    FDialogs.Log.clear();
    // A scripted Cancel answers the close question. A changed book asks once and stays open, while
    // an unchanged one closes without asking.
    FDialogs.MessageAnswers = {MessageAnswer::Cancel};
    EXPECT_EQ(form.close(), !c.changes) << "Cancel keeps a changed book open";
    EXPECT_EQ(FDialogs.Log.size(), c.changes ? 1u : 0u);
    // The answers are cleared so an unused Cancel does not reach the next case.
    FDialogs.MessageAnswers.clear();
  }
}

}  // namespace
