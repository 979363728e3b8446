/*
 * Builds the start-up notice from the settings' state. The set-aside file message comes first,
 * then the unread settings message, joined by a blank line; either part is left out when it has
 * nothing to report.
 */
#include "editor/settings/settings_problems.h"

#include "common/safe_format.h"
#include "common/ui_strings.h"

namespace editor {

namespace {

constexpr int kSettingsNotRead = 72;
constexpr int kSettingsFileSetAside = 73;

}  // namespace

std::string SettingsProblemsText(const common::TBaseSettings& settings) {
  std::string text;
  if (const std::string& kept = settings.SetAsideStore(); !kept.empty())
    text = common::FormatText(common::UiStrings[kSettingsFileSetAside], {kept});
  const std::vector<std::string> unread = settings.UnreadSettings();
  if (!unread.empty()) {
    std::string names;
    // Comma-joins the names, so {FontName, LineWidth} reads "FontName, LineWidth".
    for (const std::string& name : unread) names += (names.empty() ? "" : ", ") + name;
    if (!text.empty()) text += "\n\n";
    text += common::FormatText(common::UiStrings[kSettingsNotRead], {names});
  }
  return text;
}

}  // namespace editor
