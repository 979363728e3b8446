/*
 * Tests a list of recently used files that keeps its entries in an INI section under numbered keys
 * and shows them as actions inserted into a parent menu at a given position. The fixture gives the
 * list a menu holding two items of its own and an INI file and local folder in a temporary
 * directory. Helpers read and write the INI keys directly and read the menu back as captions, with
 * separators shown as "-". The tests check ordering, case-insensitive matching, the spare key,
 * caption formats, dropping of missing files, separators, clicks, sorting, reported set-up errors
 * and file permissions.
 */
#include "editor/files/history_files.h"

#include "platform/ini_file.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/support/scoped_temp_dir.h"

#include <QAction>
#include <QFile>
#include <QMenu>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// A history list on a menu that already holds two items of its own, with its INI file
// in a temporary folder.
class HistoryFilesTest : public ::testing::Test {
 protected:
  HistoryFilesTest() : history(dialogs) {
    menu.addAction(QStringLiteral("Before"));
    menu.addAction(QStringLiteral("After"));
    history.IniKey = QStringLiteral("Leafcast History Files");
    history.IniFile = Path("History.ini");
    history.LocalPath = Path("app/");
    history.SetParentMenu(&menu);
    // Position 1 puts the list's items after "Before", so they show between "Before" and "After".
    history.SetPosition(1);
  }

  QString Path(const std::string& name) const { return QString::fromStdString(temp / name); }

  // Creates an empty file, used where a file must exist or where a plain file must block a folder
  // name.
  QString Existing(const std::string& name) const {
    QFile file(Path(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    return file.fileName();
  }

  // An absent key reads as an empty string, so unused keys show up as "" in Keys.
  QString Key(int k) const {
    const platform::IniFile ini(history.IniFile.toStdString());
    return QString::fromStdString(ini.ReadString(history.IniKey.toStdString(), std::to_string(k), ""));
  }

  void SetKey(int k, const QString& value) {
    platform::IniFile ini(history.IniFile.toStdString());
    ini.WriteString(history.IniKey.toStdString(), std::to_string(k), value.toStdString());
  }

  QStringList Keys(int count) const {
    QStringList keys;
    for (int k = 1; k <= count; ++k) keys << Key(k);
    return keys;
  }

  QStringList Captions() const {
    QStringList captions;
    for (QAction* action : menu.actions()) captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return captions;
  }

  ScopedTempDir temp;
  ScriptedDialogs dialogs;
  QMenu menu;
  THistoryFiles history;
};

TEST_F(HistoryFilesTest, KeepsOneMoreKeyThanItShowsNewestFirst) {
  for (int i = 1; i <= 6; ++i) history.AddFile(QStringLiteral("/books/%1/Book.xml").arg(i));
  // Six files fill keys 1 to 6, newest first, while the menu shows five. The sixth is the spare
  // key, and key 7 stays empty.
  EXPECT_EQ(Keys(7), (QStringList{"/books/6/Book.xml", "/books/5/Book.xml", "/books/4/Book.xml", "/books/3/Book.xml",
                                  "/books/2/Book.xml", "/books/1/Book.xml", ""}));
  EXPECT_EQ(Captions(), (QStringList{"Before", "&1 /books/6/Book.xml", "&2 /books/5/Book.xml", "&3 /books/4/Book.xml",
                                     "&4 /books/3/Book.xml", "&5 /books/2/Book.xml", "After"}));
}

// A removed entry leaves no gap: the ones after it move up, the spare key among them, and
// the menu shows what is left. A name the list does not hold changes nothing.
TEST_F(HistoryFilesTest, ARemovedFileLeavesNoGapAndTheSpareKeyMovesUp) {
  for (int i = 1; i <= 6; ++i) history.AddFile(QStringLiteral("/books/%1/Book.xml").arg(i));
  // The name differs only in case, yet it removes "/books/5/Book.xml". Every key after it moves up
  // one, leaving keys 6 and 7 empty.
  history.RemoveFile(QStringLiteral("/BOOKS/5/book.xml"));
  EXPECT_EQ(Keys(7), (QStringList{"/books/6/Book.xml", "/books/4/Book.xml", "/books/3/Book.xml", "/books/2/Book.xml",
                                  "/books/1/Book.xml", "", ""}));
  EXPECT_EQ(history.ShownFiles(), (QStringList{"/books/6/Book.xml", "/books/4/Book.xml", "/books/3/Book.xml",
                                               "/books/2/Book.xml", "/books/1/Book.xml"}));
  history.RemoveFile(QStringLiteral("/books/9/Book.xml"));
  EXPECT_EQ(Keys(5), (QStringList{"/books/6/Book.xml", "/books/4/Book.xml", "/books/3/Book.xml", "/books/2/Book.xml",
                                  "/books/1/Book.xml"}));
}

TEST_F(HistoryFilesTest, AFileAddedAgainInAnyCaseMovesToTheTop) {
  history.AddFile(QStringLiteral("/books/a.xml"));
  history.AddFile(QStringLiteral("/books/b.xml"));
  history.AddFile(QStringLiteral("/books/c.xml"));
  // Adding a file again, in any case, leaves no duplicate. It moves to key 1 under the new
  // spelling.
  history.AddFile(QStringLiteral("/BOOKS/A.xml"));
  EXPECT_EQ(Keys(6), (QStringList{"/BOOKS/A.xml", "/books/c.xml", "/books/b.xml", "", "", ""}));
  EXPECT_EQ(history.ShownFiles(), (QStringList{"/BOOKS/A.xml", "/books/c.xml", "/books/b.xml"}));
}

TEST_F(HistoryFilesTest, ABareNameLivesInTheLocalFolderAndShowsWithoutIt) {
  history.AddFile(QStringLiteral("Trip.xml"));
  // The key stores the full path under LocalPath, while the caption shows the bare name.
  EXPECT_EQ(Key(1), Path("app/Trip.xml"));
  EXPECT_EQ(Captions().at(1), QStringLiteral("&1 Trip.xml"));
}

TEST_F(HistoryFilesTest, CaptionsFollowNumberAndPathSwitches) {
  struct Case {
    bool showNumber;
    bool showFullPath;
    const char* caption;
  };
  // The ampersand in the file name is doubled so the menu shows it literally, while "&1 " keeps
  // the number as the item's shortcut.
  const Case cases[] = {
      {true, true, "&1 /books/R&&D.xml"},
      {false, true, "/books/R&&D.xml"},
      {true, false, "&1 R&&D.xml"},
      {false, false, "R&&D.xml"},
  };
  history.AddFile(QStringLiteral("/books/R&D.xml"));
  for (const Case& c : cases) {
    history.ShowNumber = c.showNumber;
    history.ShowFullPath = c.showFullPath;
    history.UpdateMenu();
    EXPECT_EQ(Captions().at(1), QString::fromUtf8(c.caption));
  }
}

TEST_F(HistoryFilesTest, MissingFilesAreDroppedAndTheSpareKeyMovesUp) {
  history.FileMustExist = true;
  QStringList files;
  for (int i = 1; i <= 6; ++i) {
    files << Existing("book" + std::to_string(i) + ".xml");
    SetKey(i, files.last());
  }
  QFile::remove(files.at(1));
  history.UpdateMenu();
  // Updating the menu drops the removed file from the INI file too. Key 6 empties and the later
  // files move up one key.
  EXPECT_EQ(Keys(6), (QStringList{files[0], files[2], files[3], files[4], files[5], ""}));
  EXPECT_EQ(history.ShownFiles(), (QStringList{files[0], files[2], files[3], files[4], files[5]}));
  // Numbering follows the shown order, so the third file now has the caption "&2".
  EXPECT_TRUE(Captions().at(2).startsWith(QStringLiteral("&2 ")));
}

TEST_F(HistoryFilesTest, SeparatorsFrameOnlyAListThatHasItems) {
  history.Separator = TSeparatorStyle::sepBoth;
  history.UpdateMenu();
  // With no entries, no separators are inserted even though both are asked for.
  EXPECT_EQ(Captions(), (QStringList{"Before", "After"}));
  history.AddFile(QStringLiteral("/books/a.xml"));
  EXPECT_EQ(Captions(), (QStringList{"Before", "-", "&1 /books/a.xml", "-", "After"}));

  // Moving to another menu takes everything the list inserted out of the old one.
  QMenu other;
  history.SetParentMenu(&other);
  EXPECT_EQ(Captions(), (QStringList{"Before", "After"}));
  history.UpdateMenu();
  // The new menu receives the list only when the menu is updated: a separator, the one entry and a
  // separator.
  EXPECT_EQ(other.actions().size(), 3);
}

TEST_F(HistoryFilesTest, AnItemOpensItsOwnFileWhateverGapsTheFileHas) {
  SetKey(1, QStringLiteral("/books/a.xml"));
  SetKey(2, QString());
  SetKey(3, QStringLiteral("/books/b.xml"));
  history.UpdateMenu();
  // Key 2 is empty. Captions keep each file's key number, so b.xml shows as "&3" rather than "&2".
  ASSERT_EQ(Captions(), (QStringList{"Before", "&1 /books/a.xml", "&3 /books/b.xml", "After"}));

  QStringList clicked;
  history.OnClickHistoryItem = [&](THistoryFiles* sender, QAction* item, const QString& file) {
    EXPECT_EQ(sender, &history);
    // Action 2 is the second entry, after "Before" and "&1". The handler must receive that action
    // and the file behind its own key.
    EXPECT_EQ(item, menu.actions().at(2));
    clicked << file;
  };
  menu.actions().at(2)->trigger();
  EXPECT_EQ(clicked, QStringList{"/books/b.xml"});
}

TEST_F(HistoryFilesTest, SortedListsIgnoreCase) {
  history.Sorted = true;
  history.AddFile(QStringLiteral("/b/zeta.xml"));
  history.AddFile(QStringLiteral("/B/Alpha.xml"));
  history.AddFile(QStringLiteral("/b/beta.xml"));
  // Sorting ignores case: "Alpha", "beta", "zeta", whatever case their folders have.
  EXPECT_EQ(Keys(3), (QStringList{"/B/Alpha.xml", "/b/beta.xml", "/b/zeta.xml"}));
}

TEST_F(HistoryFilesTest, WrongSetUpIsReportedAndChangesNothing) {
  history.SetPosition(3);
  // Position 3 is refused, and the list stays at 1.
  EXPECT_EQ(history.Position(), 1);
  history.SetParentMenu(nullptr);
  history.UpdateMenu();
  // The Log holds the reports in order: the position first, then the missing menu.
  ASSERT_EQ(dialogs.Log.size(), 2u);
  EXPECT_EQ(dialogs.Log[0].Text, QStringLiteral("Position out of range"));
  EXPECT_EQ(dialogs.Log[1].Text, QStringLiteral("ParentMenu not assigned"));
  EXPECT_EQ(dialogs.Log[1].Icon, MessageIcon::Error);
  EXPECT_EQ(dialogs.Log[1].Buttons, MessageButtons::Ok);
}

TEST_F(HistoryFilesTest, AFileThatCannotBeWrittenRaises) {
  // A plain file named "blocker" stands where the INI file's folder would be, so the write fails
  // with IniFileError.
  Existing("blocker");
  history.IniFile = Path("blocker/History.ini");
  EXPECT_THROW(history.AddFile(QStringLiteral("/books/a.xml")), platform::IniFileError);
}

TEST_F(HistoryFilesTest, ABareIniFileNameLivesInTheUsersConfigFolder) {
  ScopedEnv config("XDG_CONFIG_HOME", (temp / "config").c_str());
  history.IniFile = QStringLiteral("History.ini");
  // A bare name resolves under XDG_CONFIG_HOME in a "leafcast" folder, and the first add creates
  // the file there.
  EXPECT_EQ(history.IniFilePath(), Path("config/leafcast/History.ini"));
  history.AddFile(QStringLiteral("/books/a.xml"));
  EXPECT_TRUE(QFile::exists(Path("config/leafcast/History.ini")));
}

// The list names the user's projects: only the user may read it, whatever an older
// copy of the file allowed.
TEST_F(HistoryFilesTest, TheListIsReadableByTheUserAlone) {
  const auto mode = [this] {
    struct stat info {};
    EXPECT_EQ(::stat(Path("History.ini").toLocal8Bit().constData(), &info), 0);
    // Keeps only the permission bits, so the check compares against 0600 alone.
    return info.st_mode & 07777;
  };
  history.AddFile(QStringLiteral("/books/a.xml"));
  EXPECT_EQ(mode(), 0600u);
  ::chmod(Path("History.ini").toLocal8Bit().constData(), 0644);
  history.AddFile(QStringLiteral("/books/b.xml"));
  EXPECT_EQ(mode(), 0600u);
}

}  // namespace
