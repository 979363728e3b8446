// The book's references: the attachment dialog and the list on the main window's tab.
#include "tests/editor/mainwindow/main_window_fixture.h"

#include "common/ui_strings.h"
#include "editor/dialogs/attachments_dialog.h"
#include "editor/mainwindow/attachment_rows.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest/QTest>

#include <functional>

namespace {

// UI strings the checks show, marked so that the tests can tell them apart.
class AttachmentStrings {
 public:
  // Gives two shared UI strings known texts, so the dialog's messages can be told apart. The
  // destructor empties them again so later tests do not see them.
  AttachmentStrings() {
    common::UiStrings[26] = "no title";
    common::UiStrings[27] = "no path";
  }
  ~AttachmentStrings() {
    common::UiStrings[26].clear();
    common::UiStrings[27].clear();
  }
};

class AttachmentDialogTest : public ::testing::Test {
 protected:
  // Members are built in declaration order: FStrings first, so the texts exist before the dialog,
  // then FDialogs, which the dialog is given.
  AttachmentDialogTest() : FDialog(nullptr, FDialogs) {
    // Replaces the opener with one that records each URL and reports success, so no real program
    // starts.
    FDialog.FOpen = [this](const QUrl& url) {
      FOpened << url;
      return true;
    };
    FDialog.show();
  }
  // Collects only message boxes from the log and skips file pickers and other requests.
  QStringList Messages() const {
    QStringList texts;
    for (const ScriptedDialogs::Asked& asked : FDialogs.Log)
      if (asked.What == ScriptedDialogs::Kind::Message) texts << asked.Text;
    return texts;
  }

  AttachmentStrings FStrings;
  ScriptedDialogs FDialogs;
  TfrmAttachments FDialog;
  QList<QUrl> FOpened;
};

}  // namespace

TEST_F(AttachmentDialogTest, OpensAsALinkAndSwitchesBetweenLinkAndFile) {
  EXPECT_EQ(FDialog.windowTitle(), "Attachments");
  EXPECT_EQ(FDialog.size(), QSize(323, 246));
  EXPECT_EQ(FDialog.cbbType->currentText(), "Link");
  EXPECT_EQ(FDialog.edtPath->text(), "Http://");
  EXPECT_FALSE(FDialog.btnAdd->isVisible());
  EXPECT_TRUE(FDialog.btnCheck->isVisible());
  // Check and Add share one position, and only one of them shows at a time.
  EXPECT_EQ(FDialog.btnCheck->pos(), FDialog.btnAdd->pos());

  // A path typed as a link is dropped when the type switches to File.
  FDialog.edtPath->setText("http://example.org/");
  QTest::keyClick(FDialog.cbbType, Qt::Key_Down);
  EXPECT_EQ(FDialog.TypeName(), "File");
  EXPECT_TRUE(FDialog.edtPath->text().isEmpty());
  EXPECT_TRUE(FDialog.btnAdd->isVisible());
  EXPECT_FALSE(FDialog.btnCheck->isVisible());

  // One scripted answer is queued for the open-file picker. The second click finds none and acts
  // as a cancel.
  FDialogs.OpenAnswers.push_back({"/home/user/Report.pdf"});
  FDialog.btnAdd->click();
  EXPECT_EQ(FDialog.edtPath->text(), "/home/user/Report.pdf");
  ASSERT_EQ(FDialogs.Log.size(), 1u);
  EXPECT_EQ(FDialogs.Log[0].File.Filter, "All File(*.*)|*.*");
  FDialog.btnAdd->click();  // cancelled: the path stays
  EXPECT_EQ(FDialog.edtPath->text(), "/home/user/Report.pdf");

  QTest::keyClick(FDialog.cbbType, Qt::Key_Up);
  EXPECT_EQ(FDialog.TypeName(), "Link");
  EXPECT_EQ(FDialog.edtPath->text(), "Http://");
  EXPECT_TRUE(FDialog.btnCheck->isVisible());
  EXPECT_FALSE(FDialog.btnAdd->isVisible());
}

TEST_F(AttachmentDialogTest, OkNeedsATitleAndAPath) {
  struct Case {
    const char* title;
    const char* path;
    QStringList messages;
    bool accepted;
  };
  const Case cases[] = {
      {"", "Http://", {"no title"}, false}, {"", "", {"no title"}, false}, {"Home", "", {"no path"}, false},
      {"   ", "Http://", {}, true},         {"Home", "Http://", {}, true},
  };
  for (const Case& c : cases) {
    FDialogs.Log.clear();
    // Every case starts from Rejected and a shown dialog, because an accepted case before it
    // closed the dialog.
    FDialog.setResult(QDialog::Rejected);
    FDialog.show();
    FDialog.activateWindow();
    FDialog.edtTitle->setText(c.title);
    FDialog.edtPath->setText(c.path);
    FDialog.btnOK->click();
    EXPECT_EQ(Messages(), c.messages) << c.title << "|" << c.path;
    EXPECT_EQ(FDialog.result() == QDialog::Accepted, c.accepted) << c.title << "|" << c.path;
    if (!c.accepted) {
      EXPECT_TRUE(FDialog.isVisible());
      // The field that needs fixing receives the focus. The wait allows up to 5 seconds for the
      // focus change to be processed.
      QWidget* field = c.messages.front() == "no title" ? FDialog.edtTitle : FDialog.edtPath;
      EXPECT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }, 5000)) << c.title << "|" << c.path;
    }
  }
}

TEST_F(AttachmentDialogTest, CheckOpensWebPagesAndDocumentsOnly) {
  ScopedTempDir temp;
  // The file name holds quotes, a bar and spaces, so the opened URL must carry them exactly.
  const std::string document = temp / "My \"Notes\" | 1.txt";
  WriteFile(document, "notes");
  const std::string program = temp / "tool";
  WriteFile(program, "#!/bin/sh\n");
  // This is an executable script, and the .desktop file follows. Both exist, yet both are refused.
  QFile::setPermissions(QString::fromStdString(program), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  WriteFile(temp / "run.desktop", "[Desktop Entry]\n");

  struct Case {
    std::string path;
    QUrl opened;  // empty: refused
  };
  // Only http or https URLs with a host, and an existing ordinary file given by an absolute path,
  // are opened. Text around them is trimmed. Schemes like ftp, mailto, javascript and file,
  // executables, .desktop files, folders, missing or relative paths and arbitrary text are all
  // refused.
  const Case cases[] = {
      {"http://example.org/a?b=1", QUrl("http://example.org/a?b=1")},
      {"  HTTPS://example.org/  ", QUrl("HTTPS://example.org/")},
      {document, QUrl::fromLocalFile(QString::fromStdString(document))},
      {"Http://", {}},
      {"http:///nohost", {}},
      {"ftp://example.org/file", {}},
      {"mailto:someone@example.org", {}},
      {"javascript:alert(1)", {}},
      {"file://" + document, {}},
      {program, {}},
      {temp / "run.desktop", {}},
      {temp.Path(), {}},
      {temp / "missing.txt", {}},
      {"My Notes.txt", {}},
      {"; rm -rf ~", {}},
  };
  for (const Case& c : cases) {
    FOpened.clear();
    FDialogs.Log.clear();
    FDialog.edtPath->setText(QString::fromStdString(c.path));
    FDialog.btnCheck->click();
    // A refused path opens nothing and shows exactly one no-path message.
    if (c.opened.isEmpty()) {
      EXPECT_TRUE(FOpened.isEmpty()) << c.path;
      EXPECT_EQ(Messages(), QStringList{"no path"}) << c.path;
    } else {
      EXPECT_EQ(FOpened, QList<QUrl>{c.opened}) << c.path;
      EXPECT_TRUE(Messages().isEmpty()) << c.path;
    }
  }

  // Nothing typed: nothing to check and nothing said.
  FOpened.clear();
  FDialogs.Log.clear();
  // Whitespace alone counts as nothing typed, so no message appears at all, unlike a refused path.
  FDialog.edtPath->setText("   ");
  FDialog.btnCheck->click();
  EXPECT_TRUE(FOpened.isEmpty());
  EXPECT_TRUE(FDialogs.Log.empty());

  // A handler that fails is reported too.
  FDialog.FOpen = [](const QUrl&) { return false; };
  FDialog.edtPath->setText("http://example.org/");
  FDialog.btnCheck->click();
  EXPECT_EQ(Messages(), QStringList{"no path"});
}

namespace {

// The main window's attachment tab, rows added through the dialog as the user does.
class AttachmentListTest : public MainWindowFixture {
 protected:
  // Runs `fill` on the dialog once Add has shown it; a dialog still open afterwards is
  // cancelled, so that a failing test cannot hang.
  void Add(Tfrmleafcast& form, std::function<void(TfrmAttachments&)> fill) {
    // The click on Add runs a modal dialog that blocks until closed. This timer, owned by the
    // form, polls every 10 ms from inside that loop for the active modal dialog.
    auto* poll = new QTimer(&form);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, fill] {
      auto* dialog = qobject_cast<TfrmAttachments*>(QApplication::activeModalWidget());
      // Until the dialog is up, a tick does nothing and the timer keeps polling.
      if (!dialog) return;
      // The timer is stopped and scheduled for deletion once the dialog is found, so fill runs
      // once for each Add.
      poll->stop();
      poll->deleteLater();
      fill(*dialog);
      // Whatever fill left open is rejected, which ends the modal loop and lets the click below
      // return.
      if (dialog->isVisible()) dialog->reject();
    });
    poll->start(10);
    form.btnAddAttach->click();
  }
  void AddRow(Tfrmleafcast& form, const QString& title, int type, const QString& path) {
    // Captures by reference. This works because fill runs before AddRow returns, while the
    // arguments still exist.
    Add(form, [&](TfrmAttachments& dialog) {
      dialog.edtTitle->setText(title);
      dialog.cbbType->setCurrentIndex(type);
      dialog.edtPath->setText(path);
      dialog.btnOK->click();
    });
  }
  // Reads columns 0 to 2, which are title, shown type and path.
  static QStringList Row(const Tfrmleafcast& form, int i) {
    const QTreeWidgetItem* item = form.lvAttach->topLevelItem(i);
    return {item->text(0), item->text(1), item->text(2)};
  }

  Tfrmleafcast& StartShown() {
    Tfrmleafcast& form = Start();
    form.show();
    // The tab shows while the book has pages; the commands work on the list regardless.
    form.pgc1->setTabVisible(form.pgc1->indexOf(form.tsAttachment), true);
    form.pgc1->setCurrentWidget(form.tsAttachment);
    return form;
  }

  AttachmentStrings FStrings;
};

}  // namespace

TEST_F(AttachmentListTest, AddedRowsAndTheirLines) {
  Tfrmleafcast& form = StartShown();
  AddRow(form, "Home", 0, "Http://");
  ASSERT_EQ(form.lvAttach->topLevelItemCount(), 1);
  // The list shows the type as "link", while the stored line keeps "Link" and joins the fields
  // with bars.
  EXPECT_EQ(Row(form, 0), (QStringList{"Home", "link", "Http://"}));
  EXPECT_EQ(form.FAttachmentLines, QStringList{"Home|Link|Http://"});

  // Characters the list file uses for itself come back unchanged.
  const QString title = R"(A|B "quoted" \ back)";
  const QString path = R"(/home/user/My "Docs"/a|b\c.pdf)";
  AddRow(form, title, 1, path);
  EXPECT_EQ(Row(form, 1), (QStringList{title, "file", path}));
  ASSERT_EQ(form.FAttachmentLines.size(), 2);
  EXPECT_EQ(lc::ParseAttachmentLine(form.FAttachmentLines[1]), (lc::AttachmentRow{title, "File", path}));

  // Cancelled: nothing added.
  Add(form, [](TfrmAttachments& dialog) {
    dialog.edtTitle->setText("Not wanted");
    dialog.btnCancel->click();
  });
  // Refused for its empty title, then cancelled.
  Add(form, [](TfrmAttachments& dialog) {
    dialog.edtTitle->clear();
    dialog.btnOK->click();
  });
  EXPECT_EQ(form.lvAttach->topLevelItemCount(), 2);
  EXPECT_EQ(form.FAttachmentLines.size(), 2);
  EXPECT_EQ(FDialogs.Log.size(), 1u);
}

TEST_F(AttachmentListTest, TranslatedTypeListStillStoresLinkOrFile) {
  // The language file renames the type items. The stored line still says File, so the type is not
  // stored by its shown text.
  WriteLanguageFile("[frmAttachments]\ncbbType.Items=Verweis||Datei\nlblType.Caption=Art:\n");
  Tfrmleafcast& form = StartShown();
  Add(form, [](TfrmAttachments& dialog) {
    EXPECT_EQ(dialog.cbbType->itemText(1), "Datei");
    EXPECT_EQ(dialog.cbbType->currentText(), "Verweis");
    dialog.edtTitle->setText("Handbook");
    // Down from Verweis selects Datei, which shows the Add button as the file type does.
    QTest::keyClick(dialog.cbbType, Qt::Key_Down);
    EXPECT_TRUE(dialog.btnAdd->isVisible());
    dialog.edtPath->setText("/srv/handbook.pdf");
    dialog.btnOK->click();
  });
  ASSERT_EQ(form.lvAttach->topLevelItemCount(), 1);
  EXPECT_EQ(Row(form, 0), (QStringList{"Handbook", "file", "/srv/handbook.pdf"}));
  EXPECT_EQ(form.FAttachmentLines, QStringList{"Handbook|File|/srv/handbook.pdf"});
}

TEST_F(AttachmentListTest, RemoveTakesTheSelectedRowsAndClearTakesAll) {
  Tfrmleafcast& form = StartShown();
  for (const char* title : {"one", "two", "three"})
    AddRow(form, title, 0, QStringLiteral("http://example.org/") + title);

  // With nothing selected, Remove takes no row.
  form.btnRemoveAttach->click();  // nothing selected
  EXPECT_EQ(form.lvAttach->topLevelItemCount(), 3);

  // Rows 0 and 2 go in one click, and the stored lines follow, leaving only "two".
  form.lvAttach->topLevelItem(0)->setSelected(true);
  form.lvAttach->topLevelItem(2)->setSelected(true);
  form.btnRemoveAttach->click();
  ASSERT_EQ(form.lvAttach->topLevelItemCount(), 1);
  EXPECT_EQ(Row(form, 0), (QStringList{"two", "link", "http://example.org/two"}));
  EXPECT_EQ(form.FAttachmentLines, QStringList{"two|Link|http://example.org/two"});

  form.btnClearAttach->click();
  EXPECT_EQ(form.lvAttach->topLevelItemCount(), 0);
  EXPECT_TRUE(form.FAttachmentLines.isEmpty());
  // A second Clear on an empty list leaves it empty.
  form.btnClearAttach->click();
  EXPECT_EQ(form.lvAttach->topLevelItemCount(), 0);
}

// The attachments go into the saved project, so changing them is a change that opening
// another project must ask about; doing nothing to them is none.
TEST_F(AttachmentListTest, ChangingTheRowsMarksTheBookChanged) {
  Tfrmleafcast& form = StartShown();
  // Start leaves FModified false, and a cancelled add, a remove with no selection and a clear of
  // an empty list keep it false.
  Add(form, [](TfrmAttachments& dialog) { dialog.btnCancel->click(); });
  form.btnRemoveAttach->click();  // nothing selected
  form.btnClearAttach->click();   // nothing to clear
  EXPECT_FALSE(form.FModified);

  AddRow(form, "one", 0, "http://example.org/one");
  EXPECT_TRUE(form.FModified);

  // The flag is reset before each change, so each action must set it on its own.
  form.FModified = false;
  form.lvAttach->topLevelItem(0)->setSelected(true);
  form.btnRemoveAttach->click();
  EXPECT_TRUE(form.FModified);

  AddRow(form, "two", 0, "http://example.org/two");
  form.FModified = false;
  form.btnClearAttach->click();
  EXPECT_TRUE(form.FModified);
}
