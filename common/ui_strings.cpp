/*
 * Holds the shared UI string table and the path of the language file. It also works out which
 * language file the settings store chooses, and fills a table from one section of such a file.
 * ResolveLanguageFile reads the stored name and narrows it to a bare ".lng" name in the program
 * folder, falling back to the default. LoadStringTable reads the numbered keys of one section of a
 * given file into the slots of a table.
 */
#include "common/ui_strings.h"

#include "common/language_file.h"
#include "common/paths.h"
#include "common/text_helpers.h"
#include "platform/ascii_case.h"
#include "platform/registry.h"

#include <sys/stat.h>

namespace common {

// Sized kHighestUiString + 1 so that index kHighestUiString itself is a valid slot.
std::array<std::string, kHighestUiString + 1> UiStrings;
std::string LanguageFile;

namespace {

// Used both for an unusable stored value and for a chosen file that does not exist; it already
// ends in ".lng", so the suffix step leaves it alone.
constexpr std::string_view kDefaultLanguage = "English.lng";

bool FileExists(const std::string& path) {
  struct stat st {};
  // A directory or other non-regular entry with that name counts as missing, so it falls back to
  // the default.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The stored value names a file of the program folder; anything that could reach outside
// it is not a language choice.
bool IsBareFileName(std::string_view name) {
  // Both separators are rejected. Any "..", even one without a separator as in "a..lng", also
  // makes the name unusable.
  return name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos &&
         name.find("..") == std::string_view::npos;
}

}  // namespace

std::string ResolveLanguageFile(std::string_view registryPath, const std::string& programFolder) {
  std::string result(kDefaultLanguage);
  // Split at the last backslash: "Software\X\Language" gives key "Software\X" and value name
  // "Language"; with no backslash the key is empty and the whole path is the value name.
  const size_t last = registryPath.rfind('\\');
  const std::string_view key = last == std::string_view::npos ? std::string_view() : registryPath.substr(0, last);
  const std::string_view valueName = last == std::string_view::npos ? registryPath : registryPath.substr(last + 1);
  platform::Registry registry;
  if (registry.OpenKeyReadOnly(key)) {
    try {
      result = registry.ReadString(valueName);
    } catch (const platform::RegistryError&) {
      // An empty name becomes ".lng" below, and then the default unless a file of that very name
      // exists.
      result.clear();  // a value of another type names no file
    }
  }
  if (!IsBareFileName(result)) result = kDefaultLanguage;
  // The suffix is compared without letter case: "Deutsch.LNG" stays, "Deutsch" becomes
  // "Deutsch.lng".
  if (result.size() < 4 || platform::AsciiLower(std::string_view(result).substr(result.size() - 4)) != ".lng")
    result += ".lng";
  result = AddBackslash(programFolder) + result;
  // The default is returned without checking that it exists.
  if (!FileExists(result)) result = AddBackslash(programFolder) + std::string(kDefaultLanguage);
  return result;
}

std::string ResolveLanguageFile(std::string_view registryPath) {
  return ResolveLanguageFile(registryPath, AppFolder());
}

bool LoadStringTable(std::span<std::string> table, int highest, const std::string& fileName, std::string_view section) {
  const platform::IniFile ini = OpenLanguageFile(fileName);
  // Stops at `highest` or at the end of the span, whichever comes first; a negative `highest`
  // reads nothing.
  for (int i = 0; i <= highest && static_cast<size_t>(i) < table.size(); ++i) {
    const std::string value = ini.ReadString(section, std::to_string(i), "");
    // Only non-empty texts overwrite, so loading a second file over a first keeps the first file's
    // texts wherever the second lacks them.
    if (!value.empty()) table[static_cast<size_t>(i)] = ExpandLineBreaks(value);
  }
  return true;
}

}  // namespace common
