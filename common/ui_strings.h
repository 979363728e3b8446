#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

// The UI string table: every message box, question, dialog title and formatted caption of
// the editor takes its text from here by index. The program holds no texts of its own;
// a slot the language file does not fill stays empty.
namespace common {

constexpr int kHighestUiString = 450;

extern std::array<std::string, kHighestUiString + 1> UiStrings;

// Full path of the language file in use; every translated form reads it.
extern std::string LanguageFile;

// The language file named by the string value `registryPath` (key and value name joined by
// "\") of the settings store: a bare file name, ".lng" added when missing, in
// `programFolder`. A value that is missing, of another type, not a bare name, or names no
// existing file gives "English.lng" in `programFolder`, whether that exists or not.
std::string ResolveLanguageFile(std::string_view registryPath, const std::string& programFolder);
std::string ResolveLanguageFile(std::string_view registryPath);  // in the program's folder

// Fills table slots 0..highest from the keys "0".."highest" of `section`; "||" becomes a
// line break. Empty and missing keys leave their slots as they were. Always true.
bool LoadStringTable(std::span<std::string> table, int highest, const std::string& fileName, std::string_view section);

}  // namespace common
