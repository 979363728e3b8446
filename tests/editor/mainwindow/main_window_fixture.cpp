/*
 * Builds each test's main window in a throwaway tree under FTemp. The constructor points the data,
 * registry, runtime and config variables at folders there, makes the program folder, names the
 * language file in it and only then creates the settings object. The Install helpers write files
 * into the program folder before Start() builds the window against it. The destructor drops the
 * window, then the settings, then the language-file name.
 */
#include "tests/editor/mainwindow/main_window_fixture.h"

#include "common/ui_strings.h"
#include "platform/imaging/picture_file.h"
#include "tests/editor/mainwindow/two_page_book.h"

#include <QAbstractEventDispatcher>
#include <QDir>
#include <QImage>
#include <QSignalSpy>

#include <filesystem>

namespace fs = std::filesystem;

// Members are built in declaration order, so FTemp exists before these initialisers read its path.
MainWindowFixture::MainWindowFixture()
    : FDataHome("XDG_DATA_HOME", (FTemp / "data").c_str()),
      FRegistry("LEAFCAST_REGISTRY_DIR", (FTemp / "registry").c_str()),
      FRuntime("XDG_RUNTIME_DIR", (FTemp / "run").c_str()),
      FConfig("XDG_CONFIG_HOME", (FTemp / "config").c_str()) {
  fs::create_directories(AppDir());
  common::LanguageFile = AppDir() + "/English.lng";
  FSettings.emplace();
}

MainWindowFixture::~MainWindowFixture() {
  FForm.reset();
  FSettings.reset();
  common::LanguageFile.clear();
}

void MainWindowFixture::Install(const std::string& relative, const std::string& content) {
  WriteFile(AppDir() + "/" + relative, content);
}

void MainWindowFixture::InstallViewer() {
  Install("Default/Presenter.js", "// viewer of this installation\n");
  Install("effectpreview/SlideShow.js", "// effect preview\n");
  Install("effectpreview/files/userconfig/UserConfig.xml",
          "<Properties><Pics><Pic><Normal><SpecialEfficacy>1</SpecialEfficacy>"
          "<TransitionTime>2</TransitionTime></Normal></Pic></Pics></Properties>");
}

void MainWindowFixture::WriteLanguageFile(const std::string& content) { WriteFile(common::LanguageFile, content); }

Tfrmleafcast& MainWindowFixture::Start() {
  // make_unique builds the new window before the assignment destroys any earlier one, so for a
  // moment both exist, and references to the old window go stale.
  FForm = std::make_unique<Tfrmleafcast>(FDialogs, QString::fromStdString(AppDir() + "/"));
  return *FForm;
}

void MainWindowFixture::InstallDefaultPictures() {
  for (const char* name : {"Default/logo.jpg", "Default/author.jpg"}) {
    QImage picture(120, 60, QImage::Format_RGB32);
    picture.fill(Qt::darkGray);
    QDir().mkpath(QString::fromStdString(AppDir() + "/Default"));
    lc::SavePicture(picture, QString::fromStdString(AppDir() + "/" + name));
  }
}

Tfrmleafcast& MainWindowFixture::StartWithBook() {
  Tfrmleafcast& form = Start();
  AddBook(form);
  return form;
}

void MainWindowFixture::AddBook(Tfrmleafcast& form) { AddTwoPageBook(form); }

void MainWindowFixture::Close() { FForm->CloseWithoutQuestion(); }

void MainWindowFixture::WaitForInput() {
  // The window's own handler of the wait was connected first, so it has run when this one is told.
  QSignalSpy waited(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock);
  // Gives the event loop up to 30 seconds to block; a loop that never waits fails the test instead
  // of hanging it.
  EXPECT_TRUE(waited.wait(30000));
}

std::string MainWindowFixture::Data(const std::string& relative) const { return FTemp / ("data/" + relative); }
