#pragma once

#include "platform/ini_file.h"

#include <cstdint>
#include <string>
#include <string_view>

// Language files: INI files beside the program that translate the forms and fill the
// UI string table.
namespace common {

// The character-set number of a name such as "RUSSIAN" or "russian_charset"; unknown and
// empty names give DEFAULT_CHARSET (1).
std::uint8_t CharsetFromName(std::string_view name);

// The iconv name of the code page that texts of a character set were written in.
const char* CharsetEncoding(std::uint8_t charset);

// Opens a language file. UTF-8 files are read as they are; a file that is not valid UTF-8
// is decoded from the code page its [Font] CharSet names. A missing file reads as empty.
platform::IniFile OpenLanguageFile(const std::string& fileName);

}  // namespace common
