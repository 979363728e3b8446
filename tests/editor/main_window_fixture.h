#pragma once

#include "editor/frmleafcast.h"
#include "editor/settings/cd_settings.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/support/scoped_temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

// A main window started as the program starts it, in a folder of its own: the user's
// data folder, settings store and runtime folder, and a program folder holding the
// installed files a test asks for.
class MainWindowFixture : public ::testing::Test {
protected:
  MainWindowFixture();
  ~MainWindowFixture() override;

  // Files of the program folder, made before Start().
  void Install(const std::string& relative, const std::string& content);
  void InstallViewer(); // Default/Presenter.js and the effect-preview folder
  void WriteLanguageFile(const std::string& content);

  Tfrmleafcast& Start();
  void Close();

  std::string Data(const std::string& relative = {}) const;
  std::string AppDir() const { return FTemp / "app"; }
  // The working folder a start builds.
  std::string WorkDir() const { return Data("Corvale/leafcast/"); }

  ScopedTempDir FTemp;
  ScopedEnv FDataHome;
  ScopedEnv FRegistry;
  ScopedEnv FRuntime;
  std::optional<editor::TcdSettingsUnit> FSettings;
  ScriptedDialogs FDialogs;
  std::unique_ptr<Tfrmleafcast> FForm;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& content);
