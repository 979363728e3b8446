#include "editor/start_up.h"
#include "tests/editor/mainwindow/main_window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <filesystem>

namespace fs = std::filesystem;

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
