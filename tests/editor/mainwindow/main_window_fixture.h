#pragma once

#include "editor/mainwindow/frmleafcast.h"
#include "editor/settings/cd_settings.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/support/files.h"
#include "tests/support/scoped_temp_dir.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

// A main window started as the program starts it, in a folder of its own: the user's
// data folder, settings store, configuration and runtime folder, and a program folder holding the
// installed files a test asks for.
class MainWindowFixture : public ::testing::Test {
 protected:
  MainWindowFixture();
  ~MainWindowFixture() override;

  // Files of the program folder, made before Start().
  void Install(const std::string& relative, const std::string& content);
  void InstallViewer();  // Default/Presenter.js and the effect-preview folder
  void WriteLanguageFile(const std::string& content);

  // The default logo and photo of the installation, grey pictures of 120 x 60.
  void InstallDefaultPictures();

  Tfrmleafcast& Start();
  // Starts with two pages of 400 x 300 as an import leaves them, a red box drawn on the first.
  Tfrmleafcast& StartWithBook();
  // Gives a started window's empty book those two pages.
  void AddBook(Tfrmleafcast& form);
  // Ends the window as a request to end the program does: without a question.
  void Close();
  // Returns once the window has waited for input: what it brings up to date then (the
  // unsaved mark of its title) is done.
  static void WaitForInput();

  // Runs `action` once a modal window of type T is up.
  template <class T>
  static void WhenShown(std::function<void(T&)> action) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, action] {
      if (auto* window = qobject_cast<T*>(QApplication::activeModalWidget())) {
        poll->stop();
        poll->deleteLater();
        action(*window);
      }
    });
    poll->start(20);
  }

  std::string Data(const std::string& relative = {}) const;
  std::string AppDir() const { return FTemp / "app"; }
  // The working folder a start builds.
  std::string WorkDir() const { return Data("Corvale/leafcast/"); }

  ScopedTempDir FTemp;
  ScopedEnv FDataHome;
  ScopedEnv FRegistry;
  ScopedEnv FRuntime;
  // The recent-projects file lives there: one test's saved projects must not show in another's menu.
  ScopedEnv FConfig;
  std::optional<editor::TcdSettingsUnit> FSettings;
  ScriptedDialogs FDialogs;
  std::unique_ptr<Tfrmleafcast> FForm;
};
