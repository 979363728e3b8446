// Stored settings that could not be read are told in the window, once per start.
#include "common/ui_strings.h"
#include "platform/registry.h"
#include "tests/editor/mainwindow/main_window_fixture.h"

#include <QTimer>
#include <QtTest/QTest>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class SettingsProblemsTest : public MainWindowFixture {
 protected:
  // Returns once what the window left for its event loop as it came up has run: a call
  // left the same way after them runs after them.
  static void AfterWhatIsPosted() {
    QObject marker;
    bool ran = false;
    QTimer::singleShot(0, &marker, [&] { ran = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return ran; }, 30000));
  }

  // The settings file of the editor's key, made when missing.
  std::string ValuesFile() {
    platform::Registry registry;
    registry.OpenKey(editor::kSettingsRegistryKey, true);
    registry.WriteString("FlashTitle", "Mine");
    for (const auto& entry : fs::recursive_directory_iterator(FTemp / "registry"))
      if (entry.path().filename() == ".values") return entry.path();
    return {};
  }

  // What the window tells when it comes up, then when it is shown again.
  QStringList ToldAtStart() {
    Tfrmleafcast& form = Start();
    form.show();
    AfterWhatIsPosted();
    form.hide();
    form.show();
    AfterWhatIsPosted();
    QStringList told;
    for (const ScriptedDialogs::Asked& asked : FDialogs.Log) told << asked.Text;
    return told;
  }
};

TEST_F(SettingsProblemsTest, OneMessageNamesTheSettingsNotReadAndTheFileSetAside) {
  common::UiStrings[72] = "Not read: %s.";
  common::UiStrings[73] = "Set aside: \"%s\".";
  struct Case {
    const char* name;
    std::string lines;  // of the settings file
    bool damaged;       // the file is set aside
    const char* notRead;
  };
  const Case cases[] = {
      {"a wrongly typed setting", "sz FontSize=big\ndword LineWidth=4\n", false, "FontSize"},
      {"two of them", "sz FontSize=big\nsz LineWidth=wide\n", false, "FontSize, LineWidth"},
      {"an unreadable line", "dword LineWidth=4\nnot a setting\n", true, nullptr},
      {"both", "sz FontSize=big\nnot a setting\n", true, "FontSize"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FForm.reset();
    FSettings.reset();
    FDialogs.Log.clear();
    const std::string values = ValuesFile();
    ASSERT_FALSE(values.empty());
    std::ofstream(values, std::ios::binary | std::ios::trunc) << "leafcast-registry 1\n" << c.lines;
    FSettings.emplace();

    QString expected;
    if (c.damaged) {
      const std::string kept = editor::GlobalSettings->SetAsideStore();
      ASSERT_EQ(kept.rfind(values + ".damaged.", 0), 0u) << kept;
      expected = QString::fromStdString("Set aside: \"" + kept + "\".");
    }
    if (c.notRead) expected += (expected.isEmpty() ? "" : "\n\n") + QString("Not read: %1.").arg(c.notRead);
    EXPECT_EQ(ToldAtStart(), QStringList{expected});
    Close();
    if (c.damaged)
      for (const auto& entry : fs::directory_iterator(fs::path(values).parent_path())) fs::remove(entry.path());
  }
}

TEST_F(SettingsProblemsTest, AllReadIsNothingToTell) {
  FSettings.reset();
  ValuesFile();
  FSettings.emplace();
  EXPECT_EQ(ToldAtStart(), QStringList{});
}

// The end of the run does not write the default over the user's stored value.
TEST_F(SettingsProblemsTest, TheStoredValueOutlivesTheRun) {
  FSettings.reset();
  {
    platform::Registry registry;
    registry.OpenKey(editor::kSettingsRegistryKey, true);
    registry.WriteString("FontSize", "big");
  }
  FSettings.emplace();
  EXPECT_EQ(editor::GlobalSettings->FontSize, 21);
  Start();
  Close();
  FForm.reset();
  FSettings.reset();
  platform::Registry registry;
  registry.OpenKey(editor::kSettingsRegistryKey, false);
  EXPECT_EQ(registry.ReadString("FontSize"), "big");
}

}  // namespace
