/*
 * Drives TfrmPreview, the player's window, inside the test process. Its program files are fake ELF
 * headers, or the test program itself, with ZIP archives appended. Building a form unpacks the
 * book into a folder of its own and loads the viewer; closing or destroying the form removes that
 * folder. Each test sets its own XDG_DATA_HOME, so the player's data folder belongs to that test
 * alone and PlayerFolders and ExpectNoScratchFiles can show that nothing outlives a form. Cases
 * cover missing, normal, hostile and damaged books, window modes and sizes, full-screen commands
 * and keys, folder permissions, two players at once, the icon and keyboard focus.
 */
#include "player/preview_form.h"

#include "book_files.h"
#include "common/paths.h"
#include "common/private_folder.h"
#include "player/main_icon.h"
#include "tests/support/scoped_temp_dir.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <algorithm>
#include <filesystem>
#include <memory>

namespace {

using namespace player_test;
using player::TfrmPreview;
using Names = std::vector<std::string>;

enum class State { Normal, Maximized, FullScreen };

// Full screen is checked first because a window's state can carry both the maximized and the
// full-screen flag, and here full screen wins.
State StateOf(const QWidget& w) {
  if (w.windowState() & Qt::WindowFullScreen) return State::FullScreen;
  if (w.windowState() & Qt::WindowMaximized) return State::Maximized;
  return State::Normal;
}

// States are compared as text, so a failed check prints readable names instead of enum numbers.
const char* NameOf(State s) {
  return s == State::FullScreen ? "full screen" : s == State::Maximized ? "maximized" : "normal";
}

// Every test has its own data folder, so the unpack folder is its own too.
class PreviewFormTest : public ::testing::Test {
 protected:
  ScopedTempDir FHome;
  ScopedEnv FData{"XDG_DATA_HOME", (FHome.Path() + "/data").c_str()};

  // Each player's "Preview-" folder sits directly in this folder.
  std::string DataDir() const { return FHome / "data/Corvale/Tessaly"; }
  // The folders of players in the data folder, running or not.
  Names PlayerFolders() const {
    Names folders;
    for (const std::string& name : TreeBelow(DataDir()))
      if (name.rfind("Preview-", 0) == 0 && name.find('/') == std::string::npos) folders.push_back(name);
    return folders;
  }

  // Writes the bytes as a program file in the test folder and returns its path. Distinct names let
  // several forms run side by side.
  std::string Exe(const std::string& bytes, const std::string& name = "book.exe") {
    WriteFile(FHome / name, bytes);
    return FHome / name;
  }
  std::string Book(const std::vector<ZipEntry>& entries, const std::string& name = "book.exe") {
    const std::string zip = MakeZip(FHome / "made.zip", entries);
    // Only the program file carries the archive after this, so the made archive takes no part in
    // later checks.
    std::filesystem::remove(FHome / "made.zip");
    return Exe(AppendArchive(FakeProgram(), zip), name);
  }
  // Scratch copies of the archive must never stay behind, wherever they were made.
  void ExpectNoScratchFiles() const {
    // Scratch copies of the archive end in ".KVR". One anywhere under the test folder fails the
    // test.
    for (const std::string& name : TreeBelow(FHome.Path())) EXPECT_NE(common::ExtractFileExt(name), ".KVR") << name;
  }
};

// A bare player opens quietly; data after the player that is no book is told, once, and
// the window still opens with its defaults.
TEST_F(PreviewFormTest, WithoutABookTheWindowOpensWithItsDefaults) {
  // ProgramFilesWithoutABook builds its cases from this full book: the bare program, and damaged
  // data after the program.
  const std::string zip = MakeZip(FHome / "made.zip", BookEntries("Atlas", "1", "640", "480"));
  const std::string book = AppendArchive(FakeProgram(), zip);
  for (const NoBookCase& c : ProgramFilesWithoutABook(book)) {
    SCOPED_TRACE(c.what);
    TfrmPreview form(Exe(c.bytes));
    // The bare program gives no message; data after the program that is not a book gives one.
    EXPECT_EQ(!form.StartError().isEmpty(), c.told) << form.StartError().toStdString();
    EXPECT_EQ(form.StartError().count('\n'), 0) << "one message";
    // Without a book the defaults apply: the title "demo" and an 800 by 600 normal window.
    EXPECT_EQ(form.windowTitle(), "demo");
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "demo");
    EXPECT_EQ(form.size(), QSize(800, 600));
    EXPECT_EQ(StateOf(form), State::Normal);
    EXPECT_EQ(form.fls1->Movie(), "");
    // The unpack folder stays empty.
    EXPECT_EQ(TreeBelow(form.PreviewDir()), Names{});
    ExpectNoScratchFiles();
  }
  // Checked once every form has ended: no player folder remains.
  EXPECT_EQ(PlayerFolders(), Names{});
}

TEST_F(PreviewFormTest, TheBookIsUnpackedAndItsViewerLoaded) {
  TfrmPreview form(Book(BookEntries("Atlas of Rivers", "1", "1024", "768")));
  EXPECT_EQ(form.StartError(), "");
  EXPECT_EQ(form.fls1->Movie().toStdString(), form.PreviewDir() + "/Presenter.js");
  EXPECT_EQ(ReadFile(form.PreviewDir() + "/Presenter.js"), "// the viewer");
  // The user configuration from BookEntries is unpacked along with the viewer.
  EXPECT_TRUE(std::filesystem::exists(form.PreviewDir() + "/files/userconfig/UserConfig.xml"));
  EXPECT_EQ(form.windowTitle(), "Atlas of Rivers");
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), "Atlas of Rivers");
  ExpectNoScratchFiles();
}

struct ModeCase {
  std::string mode, width, height;
  State state;
  QSize size;  // checked for a normal window only
};

TEST_F(PreviewFormTest, OpensInTheWindowModeOfTheBook) {
  // Mode "0" opens maximized and "1" opens a normal window of the given size. An empty or
  // non-numeric size falls back to 800 by 600, and an empty mode behaves like "1". "2" and any
  // other number, 5 and -3 included, open full screen.
  const std::vector<ModeCase> cases = {
      {"0", "", "", State::Maximized, {}},           {"1", "700", "500", State::Normal, {700, 500}},
      {"1", "", "", State::Normal, {800, 600}},      {"1", "wide", "tall", State::Normal, {800, 600}},
      {"", "640", "480", State::Normal, {640, 480}}, {"2", "", "", State::FullScreen, {}},
      {"5", "1024", "768", State::FullScreen, {}},   {"-3", "", "", State::FullScreen, {}},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE("mode \"" + c.mode + "\" " + c.width + " x " + c.height);
    TfrmPreview form(Book(BookEntries("Atlas", c.mode, c.width, c.height)));
    EXPECT_EQ(form.StartError(), "");
    EXPECT_EQ(NameOf(StateOf(form)), NameOf(c.state));
    if (c.state == State::Normal) {
      EXPECT_EQ(form.size(), c.size);
    }
  }
}

// Whatever size a book asks for, the window fits the screen and stays usable.
TEST_F(PreviewFormTest, TheWindowSizeIsFittedToTheScreen) {
  // The available geometry of the primary screen, the space left for windows.
  const QSize room = QGuiApplication::primaryScreen()->availableGeometry().size();
  // Sizes of zero or less fall back to 800 by 600, limited by the room on screen. Oversized
  // requests, up to INT_MAX, shrink to the room. The small "100 x 50" grows to the 320 by 240
  // minimum.
  const std::vector<std::pair<std::string, QSize>> cases = {
      {"0 x 0", QSize(800, 600).boundedTo(room)},
      {"-5 x -5", QSize(800, 600).boundedTo(room)},
      {"100000 x 100000", room},
      {"2147483647 x 2147483647", room},
      {"19200 x 10800", room},
      {"100 x 50", QSize(320, 240)},
  };
  for (const auto& [size, expected] : cases) {
    SCOPED_TRACE(size);
    // Each key reads as "W x H": the width ends at the first space and the height starts after the
    // last one.
    const std::string width = size.substr(0, size.find(' ')), height = size.substr(size.rfind(' ') + 1);
    TfrmPreview form(Book(BookEntries("Atlas", "1", width, height)));
    // The size is checked only once the window is shown and exposed.
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.StartError(), "");
    EXPECT_EQ(form.size(), expected);
  }
}

struct HostileBookCase {
  const char* what;
  std::string archive;
  const char* told;  // a part of the message
  bool plays;        // the viewer is loaded all the same
};

// Each hostile or damaged book gives one message, and nothing of it stays after the window.
TEST_F(PreviewFormTest, HostileBooksAreToldAndLeaveNothingBehind) {
  const auto zip = [this](const std::vector<ZipEntry>& entries) { return MakeZip(FHome / "made.zip", entries); };
  // Flips one bit in the middle of an entry's data. This only works for a Stored entry, whose
  // bytes appear unchanged in the archive.
  const auto damaged = [](std::string archive, const std::string& data) {
    archive[archive.find(data) + data.size() / 2] ^= 1;  // the stored checksum no longer fits
    return archive;
  };
  std::string deep;
  while (deep.size() < 5000) deep += "deep/";
  const std::string page(5000, 'p');
  std::vector<ZipEntry> withBigConfig = BookEntries("Atlas", "1", "640", "480");
  // ExeConfig.xml is the last of BookEntries; a mebibyte of spaces is added to it.
  withBigConfig.back().Data += std::string(1 << 20, ' ');
  std::vector<ZipEntry> many;
  // 65536 entries, one more than a book may have.
  for (int i = 0; i < 65536; ++i) many.push_back({std::to_string(i), ""});

  // A bomb, too many entries, or a damaged viewer refuse the whole book. An oversized
  // configuration, one entry that is too deep, or a damaged page are reported, and the viewer
  // still loads.
  const std::vector<HostileBookCase> cases = {
      {"a bomb over the bound",
       WithDeclaredSize(zip(BookEntries("Atlas", "1", "640", "480")), "files/normalpic/1.jpg", 0xF0000000u),
       "far more than a book of", false},
      {"too many entries", zip(many), "more than the 65535 a book may have", false},
      {"a megabyte of ExeConfig.xml", zip(withBigConfig), "too large for window settings", true},
      {"an entry deeper than the path limit", zip({{"Presenter.js", "// viewer"}, {deep + "1.jpg", "x"}}),
       "longer than this system allows", true},
      {"a damaged page",
       damaged(zip({{"Presenter.js", "// viewer"}, {"files/1.jpg", page, ZipEntry::Kind::File, 0, false, true}}), page),
       "files/1.jpg", true},
      {"a damaged viewer", damaged(zip({{"Presenter.js", page, ZipEntry::Kind::File, 0, false, true}}), page),
       "is missing or damaged", false},
  };
  for (const HostileBookCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes the archive left by the previous case's helper.
    std::filesystem::remove(FHome / "made.zip");
    {
      TfrmPreview form(Exe(AppendArchive(FakeProgram(), c.archive)));
      EXPECT_NE(form.StartError().indexOf(QString::fromUtf8(c.told)), -1) << form.StartError().toStdString();
      EXPECT_EQ(form.fls1->HasMovie(), c.plays);
      // When the book is refused, nothing of it was unpacked.
      if (!c.plays) {
        EXPECT_EQ(TreeBelow(form.PreviewDir()), Names{});
      }
      // The form is closed and then destroyed at the brace; the player folder is checked only
      // after that.
      form.close();
    }
    EXPECT_EQ(PlayerFolders(), Names{});
    ExpectNoScratchFiles();
  }
}

// A player asked to end while it unpacks stops there: no window to show, nothing kept.
TEST_F(PreviewFormTest, AnEndRequestedWhileUnpackingAbandonsTheBook) {
  {
    // The third argument is asked whether the player must end. Because it answers true from the
    // start, the form abandons the book while unpacking and reports no error.
    TfrmPreview form(Book(BookEntries("Atlas", "1", "640", "480")), nullptr, [] { return true; });
    EXPECT_TRUE(form.Abandoned());
    EXPECT_EQ(form.StartError(), "");
    EXPECT_FALSE(form.fls1->HasMovie());
    EXPECT_EQ(TreeBelow(form.PreviewDir()), Names{});
  }
  EXPECT_EQ(PlayerFolders(), Names{});
  ExpectNoScratchFiles();
}

// The book is the user's: the folders the player makes are for the user alone.
TEST_F(PreviewFormTest, TheFoldersThePlayerMakesArePrivate) {
  // This data folder does not exist yet, so the player creates every level of it.
  ScopedEnv data("XDG_DATA_HOME", (FHome.Path() + "/missing/data").c_str());
  TfrmPreview form(Book(BookEntries("Atlas", "1", "640", "480")));
  EXPECT_EQ(form.StartError(), "");
  for (const std::string& folder : {FHome / "missing/data", FHome / "missing/data/Corvale",
                                    FHome / "missing/data/Corvale/Tessaly", form.PreviewDir()}) {
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0) << folder;
    // The mask keeps the setuid, setgid and sticky bits too, so each folder must have exactly
    // 0700.
    EXPECT_EQ(info.st_mode & 07777, 0700u) << folder;
  }
}

struct CommandCase {
  const char* command;
  const char* args;
  State after;
};

TEST_F(PreviewFormTest, OnlyTheExactFullScreenCommandsSwitch) {
  // Only lower-case "fullscreen" with exactly "true" or "false" changes the state. "false"
  // maximizes rather than going back to normal. Any other case, argument or command leaves the
  // window as it was.
  const std::vector<CommandCase> cases = {
      {"fullscreen", "true", State::FullScreen}, {"fullscreen", "false", State::Maximized},
      {"FullScreen", "true", State::Normal},     {"FULLSCREEN", "true", State::Normal},
      {"fullscreen", "TRUE", State::Normal},     {"fullscreen", "True", State::Normal},
      {"fullscreen", "", State::Normal},         {"fullscreen", "1", State::Normal},
      {"allowscale", "true", State::Normal},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.args);
    // A bare program has no book, so every case starts from a normal window.
    TfrmPreview form(Exe(FakeProgram()));
    // The signal is emitted directly, as if the viewer had sent the command.
    emit form.fls1->FSCommand(c.command, c.args);
    EXPECT_EQ(NameOf(StateOf(form)), NameOf(c.after));
  }
}

// Leaving full screen maximizes the window instead of going back to the book's 700 by 500, and the
// window stays visible in both steps.
TEST_F(PreviewFormTest, FullScreenAndBackComesBackMaximized) {
  TfrmPreview form(Book(BookEntries("Atlas", "1", "700", "500")));
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  emit form.fls1->FSCommand("fullscreen", "true");
  EXPECT_EQ(NameOf(StateOf(form)), NameOf(State::FullScreen));
  EXPECT_TRUE(form.isVisible());
  emit form.fls1->FSCommand("fullscreen", "false");
  EXPECT_EQ(NameOf(StateOf(form)), NameOf(State::Maximized));
  EXPECT_TRUE(form.isVisible());
}

TEST_F(PreviewFormTest, EscapeLeavesFullScreenAndMaximizesANormalWindow) {
  // Escape leaves every mode maximized: normal, full screen and maximized alike. A plain key such
  // as A changes nothing.
  const std::vector<std::pair<std::string, State>> cases = {
      {"1", State::Normal}, {"2", State::FullScreen}, {"0", State::Maximized}};
  for (const auto& [mode, before] : cases) {
    SCOPED_TRACE("mode " + mode);
    TfrmPreview form(Book(BookEntries("Atlas", mode, "700", "500")));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(NameOf(StateOf(form)), NameOf(before));
    QTest::keyClick(form.windowHandle(), Qt::Key_A);
    EXPECT_EQ(NameOf(StateOf(form)), NameOf(before));
    QTest::keyClick(form.windowHandle(), Qt::Key_Escape);
    EXPECT_EQ(NameOf(StateOf(form)), NameOf(State::Maximized));
  }
}

TEST_F(PreviewFormTest, ClosingRemovesTheUnpackedBook) {
  TfrmPreview form(Book(BookEntries("Atlas", "1", "", "")));
  form.show();
  // The book was unpacked when the form was built, before the window is shown.
  ASSERT_TRUE(std::filesystem::exists(form.PreviewDir() + "/Presenter.js"));
  form.close();
  EXPECT_FALSE(std::filesystem::exists(form.PreviewDir()));
  EXPECT_EQ(PlayerFolders(), Names{});
  // Only the player's own folder goes; the shared data folder stays.
  EXPECT_TRUE(std::filesystem::exists(DataDir()));
  ExpectNoScratchFiles();
}

// Two books played at once: each player has a folder of its own, the second start leaves
// the first book's files alone, and closing either leaves the other's in place. Folders of
// players that no longer run go at the next start.
TEST_F(PreviewFormTest, TwoPlayersAtOnceKeepTheirOwnFolders) {
  // A folder left by a player that no longer runs, made before any form starts.
  CreatePrivateFolder(DataDir());
  const std::string abandoned = DataDir() + "/Preview-gone42";
  std::filesystem::create_directories(abandoned + "/files");
  WriteFile(abandoned + "/files/left.txt", "from a player that was killed");

  std::vector<ZipEntry> first = BookEntries("First", "0", "", "");
  first.push_back({"files/attachment/only-in-first.pdf", "first"});
  auto one = std::make_unique<TfrmPreview>(Book(first, "first.exe"));
  const std::string oneDir = one->PreviewDir();
  const Names oneFiles = TreeBelow(oneDir);
  ASSERT_NE(std::find(oneFiles.begin(), oneFiles.end(), "files/attachment/only-in-first.pdf"), oneFiles.end());
  // The first start removed it, since no running player owns it.
  EXPECT_FALSE(std::filesystem::exists(abandoned));

  auto two = std::make_unique<TfrmPreview>(Book({{"Presenter.js", "// second"}}, "second.exe"));
  const std::string twoDir = two->PreviewDir();
  EXPECT_NE(oneDir, twoDir);
  EXPECT_EQ(TreeBelow(oneDir), oneFiles);
  EXPECT_EQ(ReadFile(oneDir + "/files/attachment/only-in-first.pdf"), "first");
  EXPECT_EQ(TreeBelow(twoDir), Names{"Presenter.js"});
  // The second book has no ExeConfig.xml, so it keeps the default title.
  EXPECT_EQ(two->windowTitle(), "demo");
  EXPECT_EQ(one->fls1->Movie().toStdString(), oneDir + "/Presenter.js");
  for (const std::string& folder : {oneDir, twoDir}) {
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u) << folder;
  }

  // A third start while both run removes neither.
  { TfrmPreview three(Exe(FakeProgram(), "bare.exe")); }
  EXPECT_EQ(TreeBelow(oneDir), oneFiles);
  EXPECT_EQ(TreeBelow(twoDir), Names{"Presenter.js"});

  one->close();
  one.reset();
  // The first folder is gone once its form is destroyed, and the second player's files stay.
  EXPECT_FALSE(std::filesystem::exists(oneDir));
  EXPECT_EQ(TreeBelow(twoDir), Names{"Presenter.js"});
  // The first book started again gets a fresh folder, which survives the second player's end.
  auto again = std::make_unique<TfrmPreview>(Book(first, "first.exe"));
  two.reset();
  EXPECT_FALSE(std::filesystem::exists(twoDir));
  EXPECT_EQ(TreeBelow(again->PreviewDir()), oneFiles);
  again.reset();
  EXPECT_EQ(PlayerFolders(), Names{});
}

TEST_F(PreviewFormTest, ADamagedBookIsReportedAndTheWindowStillOpens) {
  // The bytes begin like a ZIP local header and then hold no archive.
  TfrmPreview form(Exe(AppendArchive(FakeProgram(), "PK\x03\x04 and then nothing like an archive")));
  EXPECT_NE(form.StartError(), "");
  EXPECT_EQ(form.fls1->Movie(), "");
  EXPECT_EQ(form.windowTitle(), "demo");
  EXPECT_EQ(form.size(), QSize(800, 600));
  ExpectNoScratchFiles();
}

TEST_F(PreviewFormTest, UnreadableWindowSettingsAreReportedAndTheBookStillPlays) {
  // The XML is cut off in the middle, so the window settings cannot be read. The message names the
  // file, the defaults stay, and the viewer still loads.
  TfrmPreview form(Book({{"Presenter.js", "// viewer"}, {"ExeConfig.xml", "<ExeConfig><ExeCaption>cut"}}));
  EXPECT_NE(form.StartError().indexOf("ExeConfig.xml"), -1) << form.StartError().toStdString();
  EXPECT_EQ(form.fls1->Movie().toStdString(), form.PreviewDir() + "/Presenter.js");
  EXPECT_EQ(form.windowTitle(), "demo");
  EXPECT_EQ(form.size(), QSize(800, 600));
}

// The test program carries the default icon in its resource table, as the player does.
TEST_F(PreviewFormTest, TheWindowShowsTheIconOfItsProgramFile) {
  // The test program's own file carries an icon resource table, so it stands in for the player.
  const std::string self = common::GetAppExeName();
  const QIcon icon = player::LoadMainIcon(self);
  ASSERT_FALSE(icon.isNull());
  EXPECT_EQ(icon.availableSizes(), (QList<QSize>{{16, 16}, {32, 32}, {48, 48}}));
  // A program file without a resource table, or a missing file, gives a null icon.
  EXPECT_TRUE(player::LoadMainIcon(Exe(FakeProgram())).isNull());
  EXPECT_TRUE(player::LoadMainIcon(FHome / "missing.exe").isNull());

  const std::string zip = MakeZip(FHome / "made.zip", BookEntries("Atlas", "1", "", ""));
  // The book is built on a copy of the test program, so the window takes that program's icon.
  TfrmPreview form(Exe(AppendArchive(ReadFile(self), zip)));
  EXPECT_EQ(form.StartError(), "");
  EXPECT_EQ(form.windowIcon().availableSizes(), icon.availableSizes());
}

// Keys must reach the viewer's page, not the control around it.
TEST_F(PreviewFormTest, AfterAResizeTheKeysGoToTheViewersPage) {
  TfrmPreview form(Book(BookEntries("Atlas", "1", "640", "480")));
  // Focus is checked only after the viewer's page has loaded.
  QSignalSpy loaded(form.fls1, &player::TShockwaveFlash::MovieLoaded);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  ASSERT_TRUE(loaded.wait(30000));
  form.setFocus();
  ASSERT_EQ(QApplication::focusWidget(), &form);
  // After the resize, focus has left the form and must be on a widget inside fls1, not on fls1
  // itself.
  form.resize(700, 500);
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  EXPECT_NE(focus, form.fls1);
  EXPECT_TRUE(form.fls1->isAncestorOf(focus)) << focus->metaObject()->className();
}

}  // namespace
