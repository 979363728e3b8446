/*
 * Tests the advanced output settings dialog by building it over a settings object and a scripted
 * dialog service, driving its controls with clicks, typed keys or set text, then checking the
 * settings fields, the values read back from the settings store and what the scripted dialogs
 * logged. The fixture writes a small readable icon before each test, so the constructor finds the
 * icon it expects. Tests needing another icon state overwrite or redirect the path before the
 * dialog is built. The constructor's third argument is true for the EXE page and false for the
 * HTML page.
 */
#include "editor/dialogs/advanced_output_dialog.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "common/paths.h"
#include "common/ui_strings.h"
#include "editor/settings/cd_settings.h"
#include "platform/registry.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/editor/publish/icon_fixture.h"
#include "tests/support/scoped_temp_dir.h"

namespace {

class AdvancedDialogTest : public testing::Test {
 protected:
  ScopedTempDir store;
  // Declared after store, so the folder exists before the variable names it; members are built in
  // declaration order and destroyed in reverse, so the variable is restored before the folder
  // goes.
  ScopedEnv storeEnv{"LEAFCAST_REGISTRY_DIR", store.Path().c_str()};
  ScopedTempDir files;
  editor::TcdSettings settings;
  ScriptedDialogs dialogs;
  // Depends on files being declared above it, since members initialise in declaration order.
  std::string icon = files / "book.ico";

  void SetUp() override {
    settings.AutoLoad = false;
    settings.RegistryKey = editor::kSettingsRegistryKey;
    // The language test sets a language file and clears it again; clearing here keeps any leftover
    // from renaming controls in the other tests.
    common::LanguageFile.clear();
    WriteFileBytes(QString::fromStdString(icon), MakeIcon({QByteArray(40, 'i')}));
    settings.PExeIconPath = icon;
  }

  // What the settings store holds for the value, "(none)" when it is not there.
  std::string Stored(const char* name) {
    // Reads back what Ok wrote to the store; DWORD values become decimal text, so one string
    // comparison covers modes and texts, e.g. mode 1 is checked as "1".
    platform::Registry reg;
    if (!reg.OpenKey(editor::kSettingsRegistryKey, false) || !reg.ValueExists(name)) return "(none)";
    return reg.GetDataType(name) == platform::RegDataType::DWord ? std::to_string(reg.ReadInteger(name))
                                                                 : reg.ReadString(name);
  }
};

// Both output types are built in turn: the page tab bar and grp1 stay hidden, so only one page is
// ever reachable.
TEST_F(AdvancedDialogTest, ShowsOnlyThePageOfTheOutputTypeWithoutTabs) {
  for (bool exe : {false, true}) {
    TfrmAdvanced dialog(settings, dialogs, exe);
    dialog.show();
    EXPECT_EQ(dialog.pgcsetting->currentWidget(), exe ? dialog.tsExeSetting : dialog.tshtmlSetting) << exe;
    EXPECT_FALSE(dialog.pgcsetting->tabBar()->isVisible());
    EXPECT_FALSE(dialog.grp1->isVisible());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Advanced Setting"));
  }
}

// One stored window mode, the radio button (as a member pointer) expected to be checked for it,
// and whether the size edits should be enabled.
struct ModeCase {
  int stored;
  QRadioButton* TfrmAdvanced::*selected;
  bool sizeEnabled;
};

TEST_F(AdvancedDialogTest, StoredModesSelectTheirButtonAndOnlyCustomSizeEnablesTheSize) {
  // Modes 5 and -1 match no button and, as these cases show, fall back to rbMax like mode 0.
  for (const ModeCase& c : {ModeCase{0, &TfrmAdvanced::rbMax, false}, ModeCase{1, &TfrmAdvanced::rbCustomSize, true},
                            ModeCase{2, &TfrmAdvanced::rbFullScreen, false}, ModeCase{5, &TfrmAdvanced::rbMax, false},
                            ModeCase{-1, &TfrmAdvanced::rbMax, false}}) {
    settings.PExeWindowMode = c.stored;
    TfrmAdvanced dialog(settings, dialogs, true);
    dialog.show();
    EXPECT_TRUE((dialog.*c.selected)->isChecked()) << c.stored;
    EXPECT_EQ(dialog.edtWidth->isEnabled(), c.sizeEnabled) << c.stored;
    EXPECT_EQ(dialog.edtHeight->isEnabled(), c.sizeEnabled) << c.stored;
  }
}

TEST_F(AdvancedDialogTest, ClickingAModeButtonFollowsWithTheSizeEdits) {
  TfrmAdvanced dialog(settings, dialogs, true);
  dialog.show();
  dialog.rbCustomSize->click();
  EXPECT_TRUE(dialog.edtWidth->isEnabled());
  dialog.rbFullScreen->click();
  EXPECT_FALSE(dialog.edtWidth->isEnabled());
  EXPECT_FALSE(dialog.edtHeight->isEnabled());
}

struct StoreCase {
  QRadioButton* TfrmAdvanced::*button;
  int mode;
  const char* width;  // stored afterwards
  const char* height;
};

// Every case starts from mode 5 at 800 x 600 and types 1024 and an empty height; only custom size
// writes the edits back, so max and full screen keep "800" and "600" while custom size stores
// "1024" and "".
TEST_F(AdvancedDialogTest, OkStoresTheModeAndTheSizeOnlyForCustomSize) {
  for (const StoreCase& c :
       {StoreCase{&TfrmAdvanced::rbMax, 0, "800", "600"}, StoreCase{&TfrmAdvanced::rbFullScreen, 2, "800", "600"},
        StoreCase{&TfrmAdvanced::rbCustomSize, 1, "1024", ""}}) {
    settings.PExeWindowMode = 5;
    settings.PExeWindowWidth = "800";
    settings.PExeWindowHeight = "600";
    TfrmAdvanced dialog(settings, dialogs, true);
    dialog.show();
    (dialog.*c.button)->click();
    dialog.edtWidth->setText(QStringLiteral("1024"));
    dialog.edtHeight->setText(QString());
    dialog.btnok->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(settings.PExeWindowMode, c.mode);
    EXPECT_EQ(settings.PExeWindowWidth, c.width);
    EXPECT_EQ(settings.PExeWindowHeight, c.height);
    EXPECT_EQ(Stored("PExeWindowMode"), std::to_string(c.mode));
  }
}

struct SizeCase {
  const char* width;
  const char* height;
  bool refused;
};

// Sizes a screen cannot show are refused with a message, and nothing is stored; sides left
// empty or pasted as text are kept for the player's defaults.
TEST_F(AdvancedDialogTest, OkRefusesWindowSizesNoScreenCanShow) {
  // The message fixes the range at 320 x 240 to 7680 x 4320; 319 wide and 4321 high are one past
  // it, the int maximum and a 20-digit width are refused too, while empty or non-digit sides pass.
  const SizeCase cases[] = {
      {"1920", "1080", false},
      {"320", "240", false},
      {"7680", "4320", false},
      {"", "", false},
      {"wide", "tall", false},
      {"19200", "10800", true},
      {"0", "600", true},
      {"800", "0", true},
      {"100000", "100000", true},
      {"2147483647", "600", true},
      {"99999999999999999999", "600", true},
      {"319", "600", true},
      {"800", "4321", true},
  };
  // The refusal is the language file's text, with the limits put in.
  const std::string kept = common::UiStrings[99];
  common::UiStrings[99] = "Window: %d x %d to %d x %d.";
  // Puts the language text back even when an ASSERT ends the test body early.
  struct Restore {
    std::string text;
    ~Restore() { common::UiStrings[99] = text; }
  } restore{kept};
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(std::string(c.width) + " x " + c.height);
    settings.PExeWindowMode = 0;
    settings.PExeWindowWidth = "800";
    settings.PExeWindowHeight = "600";
    dialogs.Log.clear();
    TfrmAdvanced dialog(settings, dialogs, true);
    dialog.show();
    dialog.rbCustomSize->click();
    dialog.edtWidth->setText(QString::fromLatin1(c.width));
    dialog.edtHeight->setText(QString::fromLatin1(c.height));
    dialog.btnok->click();
    // A refused Ok keeps the dialog open and leaves mode and width as they were before it.
    if (c.refused) {
      ASSERT_EQ(dialogs.Log.size(), 1u);
      EXPECT_EQ(dialogs.Log[0].Text, QStringLiteral("Window: 320 x 240 to 7680 x 4320."));
      EXPECT_TRUE(dialog.isVisible());
      EXPECT_EQ(settings.PExeWindowMode, 0);
      EXPECT_EQ(settings.PExeWindowWidth, "800");
    } else {
      EXPECT_TRUE(dialogs.Log.empty());
      EXPECT_EQ(dialog.result(), QDialog::Accepted);
      EXPECT_EQ(settings.PExeWindowWidth, c.width);
      EXPECT_EQ(settings.PExeWindowHeight, c.height);
    }
  }
  // Only a custom size is looked at.
  TfrmAdvanced dialog(settings, dialogs, true);
  dialog.show();
  dialog.rbCustomSize->click();
  dialog.edtWidth->setText(QStringLiteral("19200"));
  // The width 19200 would be refused under custom size; switching to rbMax before Ok means it is
  // never checked.
  dialog.rbMax->click();
  dialogs.Log.clear();
  dialog.btnok->click();
  EXPECT_TRUE(dialogs.Log.empty());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// The cancelled dialog lives in its own block, so it is destroyed before the second one reads the
// settings again.
TEST_F(AdvancedDialogTest, OkStoresAndSavesTheTextsCancelDoesNot) {
  settings.PHtmlKeyWord = "old";
  {
    TfrmAdvanced dialog(settings, dialogs, false);
    dialog.edtHtmlKeywords->setText(QStringLiteral("changed"));
    dialog.btncancel->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(settings.PHtmlKeyWord, "old");
    // "(none)" shows that Cancel wrote nothing at all to the store, not even the old value.
    EXPECT_EQ(Stored("PHtmlKeyWord"), "(none)");
  }
  TfrmAdvanced dialog(settings, dialogs, false);
  EXPECT_EQ(dialog.edtHtmlKeywords->text(), QStringLiteral("old"));
  dialog.edtHtmlTitle->setText(QStringLiteral("T\u00eftle"));
  dialog.edtHtmlKeywords->setText(QStringLiteral("k1, k2"));
  dialog.edtHtmlDescription->setText(QStringLiteral("about"));
  dialog.edtCaption->setText(QStringLiteral("Window"));
  dialog.btnok->click();
  // The settings hold UTF-8 text, so the one non-ASCII letter comes back as its two UTF-8 bytes.
  EXPECT_EQ(settings.PHtmlTitle, "T\xc3\xaftle");
  EXPECT_EQ(settings.PHtmlKeyWord, "k1, k2");
  EXPECT_EQ(settings.PHtmlDescription, "about");
  EXPECT_EQ(settings.PExeCaption, "Window");
  EXPECT_EQ(Stored("PHtmlKeyWord"), "k1, k2");
}

TEST_F(AdvancedDialogTest, OnlyDigitsAndBackspaceCanBeTypedIntoTheSize) {
  settings.PExeWindowMode = 1;
  settings.PExeWindowWidth = "80";
  TfrmAdvanced dialog(settings, dialogs, true);
  dialog.show();
  dialog.edtWidth->setFocus();
  dialog.edtWidth->end(false);
  // The key filter drops letters, the minus, the space and the dot, so only 0 and 5 reach the end
  // of "80", giving "8005".
  QTest::keyClicks(dialog.edtWidth, QStringLiteral("0a-x 5."));
  EXPECT_EQ(dialog.edtWidth->text(), QStringLiteral("8005"));
  QTest::keyClick(dialog.edtWidth, Qt::Key_Backspace);
  EXPECT_EQ(dialog.edtWidth->text(), QStringLiteral("800"));
  // insert() goes around the key filter, so pasted text lands unchanged after the stored height.
  dialog.edtHeight->insert(QStringLiteral("pasted"));
  EXPECT_EQ(dialog.edtHeight->text(), settings.PExeWindowHeight.c_str() + QStringLiteral("pasted"));
}

// The constructor swaps a missing icon for Default.ico at once, and Cancel does not undo it.
TEST_F(AdvancedDialogTest, AMissingIconFallsBackToTheDefaultAtOnce) {
  settings.PExeIconPath = files / "gone.ico";
  TfrmAdvanced dialog(settings, dialogs, true);
  EXPECT_EQ(settings.PExeIconPath, common::AppFilePath("Default.ico"));
  dialog.btncancel->click();
  EXPECT_EQ(settings.PExeIconPath, common::AppFilePath("Default.ico"));
}

TEST_F(AdvancedDialogTest, IconButtonsChangeTheSettingEvenWhenCancelled) {
  const std::string chosen = files / "chosen.ico";
  WriteFileBytes(QString::fromStdString(chosen), MakeIcon({QByteArray(40, 'c')}));
  // One scripted answer: the first picker returns the chosen icon, and the second picker finds
  // none left and counts as cancelled.
  dialogs.OpenAnswers = {{QString::fromStdString(chosen)}};
  {
    TfrmAdvanced dialog(settings, dialogs, true);
    dialog.btnOpen->click();
    dialog.btncancel->click();
  }
  EXPECT_EQ(settings.PExeIconPath, chosen);
  ASSERT_EQ(dialogs.Log.size(), 1u);
  // The picker is asked for ICO files only, single selection, with ico as the default extension.
  EXPECT_EQ(dialogs.Log[0].File.Filter, QStringLiteral("ICO File|*.ico"));
  EXPECT_EQ(dialogs.Log[0].File.DefaultExt, QStringLiteral("ico"));
  EXPECT_FALSE(dialogs.Log[0].File.Multi);
  {
    TfrmAdvanced dialog(settings, dialogs, true);
    dialog.btnOpen->click();  // the picker is cancelled
    EXPECT_EQ(settings.PExeIconPath, chosen);
    // Like the picker, the default button changes the setting at once, so the Cancel that follows
    // keeps Default.ico.
    dialog.btnDefault->click();
    dialog.btncancel->click();
  }
  EXPECT_EQ(settings.PExeIconPath, common::AppFilePath("Default.ico"));
}

// Unlike a missing icon, a file that exists but cannot be read keeps its path; only the preview
// image stays empty.
TEST_F(AdvancedDialogTest, AnUnreadableIconStillOpensTheDialog) {
  WriteFileBytes(QString::fromStdString(icon), "not an icon");
  TfrmAdvanced dialog(settings, dialogs, true);
  EXPECT_EQ(settings.PExeIconPath, icon);
  EXPECT_TRUE(dialog.img1->pixmap().isNull());
}

TEST_F(AdvancedDialogTest, TheLanguageFileRenamesTheControls) {
  const std::string language = files / "Test.lng";
  // Section frmAdvanced gives control.Caption and control.Hint; the entry ".Caption" with no
  // control name sets the window title.
  WriteFileBytes(QString::fromStdString(language),
                 "[frmAdvanced]\n.Caption=Erweitert\nbtnok.Caption=Gut\nrbMax.Caption=Maximiert\n"
                 "lblHtmlKeywords.Caption=&Stichw\xc3\xb6rter:\nlblIcon.Caption=Symbol:\n"
                 "edtHtmlKeywords.Hint=Auch das Passwort eines ZIP-Buchs\n");
  common::LanguageFile = language;
  TfrmAdvanced dialog(settings, dialogs, true);
  common::LanguageFile.clear();
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Erweitert"));
  EXPECT_EQ(dialog.btnok->text(), QStringLiteral("Gut"));
  EXPECT_EQ(dialog.rbMax->text(), QStringLiteral("Maximiert"));
  const auto* keywords = dialog.findChild<QLabel*>(QStringLiteral("lblHtmlKeywords"));
  ASSERT_NE(keywords, nullptr);
  EXPECT_EQ(keywords->text(), QString::fromUtf8("&Stichw\xc3\xb6rter:"));
  // Renaming through the language file keeps the label's buddy, so its ampersand short-cut still
  // moves focus to the keywords field.
  EXPECT_EQ(keywords->buddy(), dialog.edtHtmlKeywords) << "its short-cut still leads to the field";
  EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("lblIcon"))->text(), QStringLiteral("Symbol:"));
  EXPECT_EQ(dialog.edtHtmlKeywords->toolTip(), QStringLiteral("Auch das Passwort eines ZIP-Buchs"));
}

// The keywords are also the password of a ZIP book; the field says so.
TEST_F(AdvancedDialogTest, TheKeywordsHintTellsTheyLockAZipBook) {
  TfrmAdvanced dialog(settings, dialogs, false);
  const QString hint = dialog.edtHtmlKeywords->toolTip();
  // Only the words ZIP and password are checked, so the rest of the built-in hint text can change
  // freely.
  EXPECT_TRUE(hint.contains(QStringLiteral("ZIP")) && hint.contains(QStringLiteral("password"))) << hint.toStdString();
}

}  // namespace
