/*
 * Tests the publish dialog with settings whose registry is redirected to a temporary folder, a
 * scripted dialog service that logs each message or folder choice and answers from queued replies,
 * and a callback that records the folders the dialog asks to open. SetUp fills the message texts
 * the checks compare against, creates the output folder and puts stored publish choices into the
 * settings, which the dialog shows when built. Stored reads a value back from the registry, so a
 * test can tell saved from unsaved. The tests cover the display for each output type, the order of
 * the input checks, the replace prompt, saving, folder browsing and opening, and the advanced
 * dialog.
 */
#include "editor/dialogs/publish_dialog.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include "common/ui_strings.h"
#include "editor/dialogs/advanced_output_dialog.h"
#include "editor/settings/cd_settings.h"
#include "editor/widgets/app_title.h"
#include "platform/registry.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/editor/publish/icon_fixture.h"
#include "tests/support/scoped_temp_dir.h"

namespace {

class PublishDialogTest : public testing::Test {
 protected:
  ScopedTempDir temp;
  // Built after temp because it is declared after it, so the registry folder path is known when
  // the variable is set.
  ScopedEnv storeEnv{"LEAFCAST_REGISTRY_DIR", (temp / "registry").c_str()};
  editor::TcdSettings settings;
  ScriptedDialogs dialogs;
  QStringList opened;
  // The space in the name makes the output path one that has to be handled whole.
  QString out = QString::fromStdString(temp / "out folder");

  void SetUp() override {
    settings.AutoLoad = false;
    settings.RegistryKey = editor::kSettingsRegistryKey;
    common::LanguageFile.clear();
    // The checks compare logged texts with these entries by index, so each one must be distinct.
    common::UiStrings[14] = "leafcast";
    common::UiStrings[27] = "No such folder.";
    common::UiStrings[28] = "Choose the folder";
    common::UiStrings[29] = "No file name.";
    common::UiStrings[30] = "No title.";
    common::UiStrings[31] = "Replace it?";
    QDir().mkpath(out);
    settings.FlashType = 0;
    settings.FlashSavePath = out.toStdString();
    settings.FlashName = "book";
    settings.FlashTitle = "Stored title";
    settings.FlashCaption = "Stored caption";
  }

  // The dialog is built but not shown; each folder it hands to the callback is only appended to
  // opened.
  std::unique_ptr<TfrmPublish> Open() {
    return std::make_unique<TfrmPublish>(settings, dialogs, [this](const QString& folder) { opened << folder; });
  }

  // "(none)" is returned when the key or value is missing, which keeps "never saved" apart from a
  // saved empty string. DWORD values come back as decimal text, so FlashType compares as "2".
  static std::string Stored(const char* name) {
    platform::Registry reg;
    if (!reg.OpenKey(editor::kSettingsRegistryKey, false) || !reg.ValueExists(name)) return "(none)";
    return reg.GetDataType(name) == platform::RegDataType::DWord ? std::to_string(reg.ReadInteger(name))
                                                                 : reg.ReadString(name);
  }
};

TEST_F(PublishDialogTest, ShowsTheStoredChoicesWithTheLabelsOfTheType) {
  struct Case {
    int type;
    const char* radio;
    const char* extension;
    const char* titleLabel;
  };
  for (const Case& c : {Case{0, "rbhtml", ".html", "HTML &Title"}, Case{1, "rbzip", ".zip", "HTML &Title"},
                        Case{2, "rbexe", ".exe", "Cap&tion"}, Case{7, "rbexe", ".exe", "Cap&tion"}}) {
    settings.FlashType = c.type;
    const auto dialog = Open();
    EXPECT_TRUE(dialog->findChild<QRadioButton*>(c.radio)->isChecked()) << c.type;
    EXPECT_EQ(dialog->lblhtml->text(), c.extension) << c.type;
    EXPECT_EQ(dialog->lblhtmltitle->text(), c.titleLabel) << c.type;
    EXPECT_EQ(dialog->edtSavePath->text(), out);
    EXPECT_EQ(dialog->edtFileName->text(), "book");
    EXPECT_EQ(dialog->edtHtmlTitle->text(), "Stored title");
    EXPECT_EQ(dialog->edtflashcaption->text(), "Stored caption");
  }
  const auto dialog = Open();
  EXPECT_EQ(dialog->windowTitle(), "Publish");
  // The dialog opens at a fixed 564 x 415.
  EXPECT_EQ(dialog->size(), QSize(564, 415));
  dialog->rbzip->click();
  EXPECT_EQ(dialog->lblhtml->text(), ".zip");
  dialog->rbexe->click();
  EXPECT_EQ(dialog->lblhtmltitle->text(), "Cap&tion");
}

TEST_F(PublishDialogTest, ChecksComeInOrderAndKeepTheDialogOpenWithNothingStored) {
  struct Case {
    QString savePath;
    QString fileName;
    QString title;
    int message;
    const char* focus;
  };
  const QString missing = out + "/missing";
  // Checks run folder first, then file name, then title, and only the first failure is reported:
  // the first row is wrong in all three fields and still gets only the folder message.
  const Case cases[] = {
      {missing, "  ", "", 27, "edtSavePath"},  // every field wrong: the folder is named first
      {"", "book", "Title", 27, "edtSavePath"},
      {"out folder", "book", "Title", 27, "edtSavePath"},  // relative to nothing the user can see
      {out + "/..", "   ", "Title", 29, "edtFileName"},
      {out, "sub/book", "Title", 29, "edtFileName"},
      {out, "book", " \t ", 30, "edtHtmlTitle"},
  };
  for (const Case& c : cases) {
    dialogs.Log.clear();
    const auto dialog = Open();
    // With the archive type chosen, the title field is the HTML title, which the title check
    // applies to.
    dialog->rbzip->setChecked(true);
    dialog->edtSavePath->setText(c.savePath);
    dialog->edtFileName->setText(c.fileName);
    dialog->edtHtmlTitle->setText(c.title);
    dialog->btnOK->click();
    ASSERT_EQ(dialogs.Log.size(), 1u) << c.savePath.toStdString();
    EXPECT_EQ(dialogs.Log[0].Text, QString::fromStdString(common::UiStrings[c.message]));
    EXPECT_EQ(dialogs.Log[0].Caption, "leafcast");
    EXPECT_EQ(dialogs.Log[0].Icon, MessageIcon::Warning);
    EXPECT_EQ(dialogs.Log[0].Buttons, MessageButtons::Ok);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(dialog->focusWidget()->objectName(), c.focus) << c.message;
    // A refused OK leaves the chosen type out of the settings and writes nothing to the registry.
    EXPECT_EQ(settings.FlashType, 0);
    EXPECT_EQ(Stored("FlashName"), "(none)");
  }
}

// The old output stays where it is whatever the answer: the run replaces it only once the
// new one is complete.
TEST_F(PublishDialogTest, AnExistingOutputIsReplacedOnlyAfterYes) {
  struct Case {
    const char* radio;
    QString existing;
    const char* focusAfterNo;
  };
  // For HTML the output that already exists is the "My Flash" folder in the save folder; for the
  // other types it is the file named after the file name field with the type's extension.
  const Case cases[] = {{"rbhtml", out + "/My Flash", "edtSavePath"},
                        {"rbzip", out + "/book.zip", "edtFileName"},
                        {"rbexe", out + "/book.exe", "edtFileName"}};
  for (const Case& c : cases) {
    const bool folder = c.existing.endsWith("My Flash");
    if (folder)
      QDir().mkpath(c.existing + "/files");
    else
      WriteFileBytes(c.existing, "old");
    dialogs.Log.clear();
    dialogs.MessageAnswers = {MessageAnswer::No};
    const auto dialog = Open();
    dialog->findChild<QRadioButton*>(c.radio)->setChecked(true);
    dialog->edtFileName->setText("book");
    dialog->btnOK->click();
    ASSERT_EQ(dialogs.Log.size(), 1u) << c.radio;
    EXPECT_EQ(dialogs.Log[0].Text, "Replace it?");
    // This prompt uses the application title as its caption, not the caption entry used by the
    // check messages.
    EXPECT_EQ(dialogs.Log[0].Caption, kAppTitle);
    EXPECT_EQ(dialogs.Log[0].Buttons, MessageButtons::YesNo);
    EXPECT_EQ(dialogs.Log[0].Icon, MessageIcon::Question);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    // After No, focus goes to the save path for HTML and to the file name for the other types.
    EXPECT_EQ(dialog->focusWidget()->objectName(), c.focusAfterNo);

    dialogs.MessageAnswers = {MessageAnswer::Yes};
    dialog->btnOK->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted) << c.radio;
    // Answering Yes accepts the dialog and still leaves the old output in place.
    EXPECT_TRUE(QFileInfo::exists(folder ? c.existing + "/files" : c.existing));
  }
  // No HTML folder is made for an archive or a program: their file lies in the save folder.
  QDir(out + "/My Flash").removeRecursively();
  // book.zip from the loop still exists, so the prompt appears again and gets Yes.
  dialogs.MessageAnswers = {MessageAnswer::Yes};
  const auto dialog = Open();
  dialog->rbzip->setChecked(true);
  dialog->btnOK->click();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_FALSE(QFileInfo::exists(out + "/My Flash"));
}

// Values are saved exactly as typed: spaces around the name and title stay, the trailing slash
// stays on the path, and an empty caption is saved as an empty string.
TEST_F(PublishDialogTest, OkStoresTheFieldsAsTypedAndSavesThem) {
  const auto dialog = Open();
  dialog->rbexe->setChecked(true);
  dialog->edtSavePath->setText(out + "/");
  dialog->edtFileName->setText("  my book ");
  dialog->edtHtmlTitle->setText(" Window title");
  dialog->edtflashcaption->setText("");
  dialog->btnOK->click();
  EXPECT_TRUE(dialogs.Log.empty());
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(settings.FlashType, 2);
  EXPECT_EQ(settings.FlashName, "  my book ");
  EXPECT_EQ(Stored("FlashType"), "2");
  EXPECT_EQ(Stored("FlashSavePath"), out.toStdString() + "/");
  EXPECT_EQ(Stored("FlashName"), "  my book ");
  EXPECT_EQ(Stored("FlashTitle"), " Window title");
  EXPECT_EQ(Stored("FlashCaption"), "");

  // Cancelling a second dialog leaves the registry as the first OK saved it.
  const auto cancelled = Open();
  cancelled->edtFileName->setText("other");
  cancelled->btnCancel->click();
  EXPECT_EQ(cancelled->result(), QDialog::Rejected);
  EXPECT_EQ(Stored("FlashName"), "  my book ");
}

TEST_F(PublishDialogTest, BrowseStartsAtTheStoredFolderAndOpenHandsTheTypedFolderOn) {
  const auto dialog = Open();
  dialog->edtSavePath->setText("typed meanwhile");
  // Answers are used in order: the first empty one acts as a cancelled choice and keeps the typed
  // text, the second replaces it.
  dialogs.FolderAnswers = {QString(), out + "/chosen"};
  dialog->btnSelect->click();
  EXPECT_EQ(dialog->edtSavePath->text(), "typed meanwhile");
  dialog->btnSelect->click();
  EXPECT_EQ(dialog->edtSavePath->text(), out + "/chosen");
  ASSERT_EQ(dialogs.Log.size(), 2u);
  EXPECT_EQ(dialogs.Log[0].What, ScriptedDialogs::Kind::Folder);
  EXPECT_EQ(dialogs.Log[0].Text, "Choose the folder");
  // The second browse also starts at the stored folder, not at the text typed meanwhile.
  EXPECT_EQ(dialogs.Log[1].Folder, out);

  // A folder name with quotes and a comma reaches the file manager whole.
  const QString odd = out + "/a \"b\", c";
  QDir().mkpath(odd);
  dialog->edtSavePath->setText(odd);
  dialog->btn1->click();
  EXPECT_EQ(opened, QStringList{odd});

  dialogs.Log.clear();
  dialog->edtSavePath->setText(out + "/nowhere");
  dialog->btn1->click();
  // A folder that does not exist is not handed to the callback; a message is shown instead.
  EXPECT_EQ(opened.size(), 1);
  ASSERT_EQ(dialogs.Log.size(), 1u);
  EXPECT_EQ(dialogs.Log[0].Text, "No such folder.");
}

// The advanced dialog is modal, so a 10 ms timer polls for it, records whether it opened on the
// program page because the program type is chosen, and closes it with OK or Cancel. Only OK copies
// its title into the title field; Cancel leaves the stored title.
TEST_F(PublishDialogTest, AdvancedOkPutsItsTitleIntoTheTitleField) {
  settings.PHtmlTitle = "Meta title";
  for (const bool ok : {false, true}) {
    const auto dialog = Open();
    bool sawExePage = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* advanced = qobject_cast<TfrmAdvanced*>(QApplication::activeModalWidget());
      if (!advanced) return;
      poll.stop();
      sawExePage = advanced->pgcsetting->currentWidget() == advanced->tsExeSetting;
      (ok ? advanced->btnok : advanced->btncancel)->click();
    });
    poll.start(10);
    dialog->rbexe->setChecked(true);
    dialog->btnAdvanced->click();
    EXPECT_TRUE(sawExePage);
    EXPECT_EQ(dialog->edtHtmlTitle->text(), ok ? "Meta title" : "Stored title");
  }
}

}  // namespace
