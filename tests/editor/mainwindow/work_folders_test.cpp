#include "common/private_folder.h"
#include "editor/start_up.h"
#include "tests/editor/mainwindow/main_window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>

namespace fs = std::filesystem;

TEST(PrivateFolderTest, NewFoldersArePrivateAndForeignOnesUnusable) {
  ScopedTempDir temp;
  const std::string folder = temp / "a/b/c/";
  EXPECT_TRUE(CreatePrivateFolder(folder));
  for (const char* part : {"a", "a/b", "a/b/c"}) EXPECT_EQ(ModeOf(temp / part), 0700u) << part;
  EXPECT_TRUE(CreatePrivateFolder(folder)) << "an existing folder is fine";

  fs::create_directory(temp / "open");
  fs::permissions(temp / "open", fs::perms::all);
  EXPECT_TRUE(CreatePrivateFolder(temp / "open"));
  EXPECT_EQ(ModeOf(temp / "open"), 0700u);

  // The refusal says why through errno, which callers put in their messages.
  fs::create_directory_symlink(temp / "open", temp / "link");
  EXPECT_FALSE(CreatePrivateFolder(temp / "link"));
  EXPECT_EQ(errno, ELOOP);
  WriteFile(temp / "file", "x");
  EXPECT_FALSE(CreatePrivateFolder(temp / "file"));
  EXPECT_EQ(errno, ENOTDIR);
  EXPECT_FALSE(CreatePrivateFolder(temp / "file/below"));
  EXPECT_FALSE(CreatePrivateFolder(""));
}

// The working folder and the folders above it that the editor makes must be the user's
// own real folders: the book is written there and deleted from there at the end.
TEST(PrivateFolderTest, AWorkingFolderThatIsALinkOrSomeoneElsesIsRefused) {
  struct Case {
    const char* name;
    std::function<void(const std::string& data, const std::string& elsewhere)> arrange;
    const char* folder;  // the one the message names
    const char* reason;
  };
  const Case cases[] = {
      {"the working folder is a link",
       [](const std::string& data, const std::string& elsewhere) {
         fs::create_directories(data + "/Corvale");
         fs::create_directory_symlink(elsewhere, data + "/Corvale/leafcast");
       },
       "/Corvale/leafcast", "symbolic link"},
      {"the folder above it is a link",
       [](const std::string& data, const std::string& elsewhere) {
         fs::create_directories(data);
         fs::create_directory_symlink(elsewhere, data + "/Corvale");
       },
       "/Corvale", "symbolic link"},
      {"a file in its place",
       [](const std::string& data, const std::string&) { WriteFile(data + "/Corvale/leafcast", "x"); },
       "/Corvale/leafcast", "not a folder"},
      {"someone else's folder above it",
       [](const std::string& data, const std::string&) {
         fs::create_directories(data + "/Corvale");
         // Only root can give a folder away; others leave this case out.
         (void)::chown((data + "/Corvale").c_str(), ::geteuid() + 1, ::getegid());
       },
       "/Corvale", "another user"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedTempDir temp;
    const std::string data = temp / "data";
    const std::string elsewhere = temp / "elsewhere";
    WriteFile(elsewhere + "/precious.txt", "precious");
    c.arrange(data, elsewhere);
    if (std::string(c.reason) == "another user" && ::geteuid() != 0) continue;
    const std::string problem = CreateWorkFolder(data, "Corvale/leafcast");
    EXPECT_NE(problem.find("\"" + data + c.folder + "\""), std::string::npos) << problem;
    EXPECT_NE(problem.find(c.reason), std::string::npos) << problem;
    EXPECT_EQ(ReadFile(elsewhere + "/precious.txt"), "precious");
    EXPECT_EQ(fs::directory_iterator(elsewhere)->path().filename(), "precious.txt");
  }

  ScopedTempDir temp;
  EXPECT_EQ(CreateWorkFolder(temp / "data", "Corvale/leafcast"), "");
  for (const char* part : {"data/Corvale", "data/Corvale/leafcast"}) EXPECT_EQ(ModeOf(temp / part), 0700u) << part;
}

// The window does not start on such a folder, and so never deletes what it leads to.
TEST_F(MainWindowFixture, StartUpStopsOnAWorkingFolderThatIsALink) {
  WriteFile(FTemp / "elsewhere/precious.txt", "precious");
  fs::create_directories(Data("Corvale"));
  fs::create_directory_symlink(FTemp / "elsewhere", Data("Corvale/leafcast"));
  try {
    Start();
    ADD_FAILURE() << "the window started";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find(Data("Corvale/leafcast")), std::string::npos) << error.what();
  }
  EXPECT_EQ(ReadFile(FTemp / "elsewhere/precious.txt"), "precious");
  EXPECT_FALSE(fs::exists(FTemp / "elsewhere/files"));
}

TEST(StartUpFoldersTest, TemplatesFolderIsMade) {
  ScopedTempDir temp;
  ScopedEnv data("XDG_DATA_HOME", (temp / "data").c_str());
  CreateTemplatesFolder();
  EXPECT_TRUE(fs::is_directory(temp / "data/Corvale/qvl/Templates"));
}

// One editor per working folder: an editor started without a runtime folder (from a
// terminal, a timer, another desktop) shares the first one's working folder, so it must
// find the first one's lock, wherever the sessions keep their runtime files.
TEST(StartUpFoldersTest, TheLockSitsBesideTheWorkingFolderWhateverTheSession) {
  ScopedTempDir temp;
  ScopedEnv data("XDG_DATA_HOME", (temp / "data").c_str());
  ScopedEnv firstRuntime("XDG_RUNTIME_DIR", (temp / "run").c_str());
  EXPECT_EQ(InstanceLockFolder(), temp / "data/Corvale");
  InstanceLock first = AcquireSingleInstance();
  ASSERT_EQ(first.State(), InstanceLock::Outcome::Acquired);
  EXPECT_EQ(first.Path(), fs::path(temp / "data/Corvale/Leafcast.lock"));
  EXPECT_FALSE(fs::exists(temp / "run"));
  const struct {
    const char* name;
    std::optional<std::string> runtime;  // of the second start; none: not set
  } secondStarts[] = {
      {"no runtime folder", std::nullopt},
      {"another session's runtime folder", temp / "other-run"},
      {"a relative runtime folder", "run"},
      {"the same runtime folder", temp / "run"},
  };
  for (const auto& start : secondStarts) {
    SCOPED_TRACE(start.name);
    ScopedEnv second("XDG_RUNTIME_DIR", start.runtime ? start.runtime->c_str() : nullptr);
    EXPECT_EQ(AcquireSingleInstance().State(), InstanceLock::Outcome::HeldElsewhere);
  }

  // Another data folder is another working folder: that editor may run.
  ScopedEnv otherData("XDG_DATA_HOME", (temp / "other-data").c_str());
  EXPECT_EQ(AcquireSingleInstance().State(), InstanceLock::Outcome::Acquired);
}

// A link anywhere among the folders the start-up makes is found before anything is made
// or written through it: the templates folder, the lock and the working folder's own
// folders are not made in what it leads to, and the start-up refuses, naming the link.
TEST_F(MainWindowFixture, StartUpWritesNothingThroughALink) {
  const struct {
    const char* name;
    const char* link;  // below the data folder
    bool lockTaken;
  } cases[] = {
      {"the makers' folder", "Corvale", false},
      {"the files folder", "Corvale/leafcast/files", true},
      {"the page folder", "Corvale/leafcast/files/normalpic", true},
      {"the logo folder", "Corvale/leafcast/files/logo", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(Data());
    const std::string elsewhere = FTemp / ("elsewhere-" + std::string(c.name));
    WriteFile(elsewhere + "/precious.txt", "precious");
    fs::create_directories(fs::path(Data(c.link)).parent_path());
    fs::create_directory_symlink(elsewhere, Data(c.link));

    CreateTemplatesFolder();
    const InstanceLock lock = AcquireSingleInstance();
    EXPECT_EQ(lock.State() == InstanceLock::Outcome::Acquired, c.lockTaken);
    try {
      Start();
      ADD_FAILURE() << "the window started";
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find("\"" + Data(c.link) + "\""), std::string::npos) << error.what();
      EXPECT_NE(std::string(error.what()).find("symbolic link"), std::string::npos) << error.what();
    }
    EXPECT_EQ(ReadFile(elsewhere + "/precious.txt"), "precious");
    EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere), fs::directory_iterator()), 1);
    EXPECT_TRUE(fs::is_symlink(Data(c.link)));
  }
}

// The commands that write into the working folder's folders (the narration dialog its
// recordings, the settings dialog the chosen logo and photo) do not open on a link in
// place of one of them: they say which, and nothing is written where it leads.
TEST_F(MainWindowFixture, CommandsThatWriteIntoTheWorkingFolderStopAtALink) {
  Tfrmleafcast& form = StartWithBook();
  form.show();
  const struct {
    const char* name;
    QAction* Tfrmleafcast::*command;
    const char* folder;
  } cases[] = {
      {"narration", &Tfrmleafcast::actRecord, "files/backgroundmusic"},
      {"settings", &Tfrmleafcast::actOption, "files/logo"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string elsewhere = FTemp / ("elsewhere-" + std::string(c.name));
    WriteFile(elsewhere + "/private.txt", "private");
    const std::string link = WorkDir() + c.folder;
    fs::remove_all(link);
    fs::create_directory_symlink(elsewhere, link);
    FDialogs.Log.clear();
    bool opened = false;
    // Should a dialog come up all the same, it is closed again.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&opened] {
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        opened = true;
        dialog->reject();
      }
    });
    closer.start(20);
    (form.*c.command)->trigger();
    closer.stop();

    EXPECT_FALSE(opened);
    ASSERT_EQ(FDialogs.Log.size(), 1u);
    EXPECT_TRUE(FDialogs.Log[0].Text.contains(QString::fromStdString("\"" + link + "\"")))
        << FDialogs.Log[0].Text.toStdString();
    EXPECT_TRUE(FDialogs.Log[0].Text.contains("symbolic link")) << FDialogs.Log[0].Text.toStdString();
    EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere), fs::directory_iterator()), 1);
    fs::remove(link);
    fs::create_directory(link);
  }
}
