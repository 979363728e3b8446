// A save of the editor's settings replaces the store's file once, whatever the number of
// properties, and loading gives every property back.
#include "editor/settings/cd_settings.h"

#include "platform/registry.h"
#include "tests/support/scoped_temp_dir.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>
#include <climits>
#include <filesystem>

namespace {

using editor::TcdSettings;

// Counts the files renamed into a folder while it lives: every replacement of the store's
// file is one. The creations of the temporary files are watched too, so that the kernel
// never folds two like renames in a row into one report.
class RenameCounter {
 public:
  explicit RenameCounter(const std::string& folder)
      : FFd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
        FWatch(inotify_add_watch(FFd, folder.c_str(), IN_MOVED_TO | IN_CREATE)) {}
  ~RenameCounter() { ::close(FFd); }
  RenameCounter(const RenameCounter&) = delete;
  RenameCounter& operator=(const RenameCounter&) = delete;

  bool Watching() const { return FFd >= 0 && FWatch >= 0; }

  int RenamesOf(const std::string& name) const {
    int count = 0;
    alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
    for (ssize_t got; (got = ::read(FFd, buffer, sizeof buffer)) > 0;) {
      for (char* at = buffer; at < buffer + got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(at);
        if ((event->mask & IN_MOVED_TO) && event->len > 0 && name == event->name) ++count;
        at += sizeof(inotify_event) + event->len;
      }
    }
    return count;
  }

 private:
  int FFd;
  int FWatch;
};

std::string Text(const common::TPropValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* number = std::get_if<std::int64_t>(&value)) return std::to_string(*number);
  if (const auto* number = std::get_if<double>(&value)) return std::to_string(*number);
  return "<other>";
}

TEST(SettingsSave, OneSaveReplacesTheStoreOnceAndEveryPropertyComesBack) {
  ScopedTempDir store;
  ScopedEnv root{"LEAFCAST_REGISTRY_DIR", store.Path().c_str()};
  platform::Registry registry;
  ASSERT_TRUE(registry.OpenKey(editor::kSettingsRegistryKey, true));
  // A value the settings do not know stays as it is.
  registry.WriteString("LastTip", "3");

  TcdSettings saved;
  saved.AutoLoad = false;
  saved.RegistryKey = editor::kSettingsRegistryKey;
  saved.FlashName = "Book = \\ \"one\"";
  saved.PHtmlKeyWord = "p\xc3\xa4ss\nword";
  saved.FlashType = 2;
  saved.LineColor = 0x00FFEEDD;
  saved.FontSize = -12;
  saved.ShowLogo = false;

  const std::string folder = std::filesystem::path(registry.Root()) / "software/corvale/leafcast/setting";
  const RenameCounter renames(folder);
  if (!renames.Watching()) GTEST_SKIP() << "cannot watch " << folder << " for renames";
  saved.SaveSettings();
  EXPECT_EQ(renames.RenamesOf(".values"), 1);

  TcdSettings loaded;
  loaded.AutoLoad = false;
  loaded.RegistryKey = editor::kSettingsRegistryKey;
  loaded.FlashName = loaded.PHtmlKeyWord = "";
  loaded.FlashType = loaded.LineColor = loaded.FontSize = 0;
  loaded.ShowLogo = true;
  loaded.LoadSettings();
  ASSERT_EQ(common::GetPropCount(loaded), 4 + 39);
  for (int i = 4; i < common::GetPropCount(saved); ++i) {
    const common::TPropInfo& prop = common::GetPropInfo(saved, i);
    EXPECT_EQ(Text(prop.Get(loaded)), Text(prop.Get(saved))) << prop.Name;
  }
  EXPECT_EQ(registry.ReadString("LastTip"), "3");
  EXPECT_EQ(registry.GetValueNames().size(), 39u + 1u);
}

}  // namespace
