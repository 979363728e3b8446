#include "common/language_file.h"

#include "platform/ascii_case.h"
#include "platform/atomic_file.h"
#include "platform/text_codec.h"

#include <array>

namespace common {

namespace {

struct Charset {
  std::string_view Name;
  std::uint8_t Value;
  const char* Encoding;
};

// In lookup order; the first equal name wins.
constexpr std::array<Charset, 19> kCharsets = {{
    {"ANSI_CHARSET", 0, "CP1252"},      {"DEFAULT_CHARSET", 1, "CP1252"},   {"SYMBOL_CHARSET", 2, "CP1252"},
    {"MAC_CHARSET", 77, "MACINTOSH"},   {"SHIFTJIS_CHARSET", 128, "CP932"}, {"HANGEUL_CHARSET", 129, "CP949"},
    {"JOHAB_CHARSET", 130, "JOHAB"},    {"GB2312_CHARSET", 134, "CP936"},   {"CHINESEBIG5_CHARSET", 136, "CP950"},
    {"GREEK_CHARSET", 161, "CP1253"},   {"TURKISH_CHARSET", 162, "CP1254"}, {"VIETNAMESE_CHARSET", 163, "CP1258"},
    {"HEBREW_CHARSET", 177, "CP1255"},  {"ARABIC_CHARSET", 178, "CP1256"},  {"BALTIC_CHARSET", 186, "CP1257"},
    {"RUSSIAN_CHARSET", 204, "CP1251"}, {"THAI_CHARSET", 222, "CP874"},     {"EASTEUROPE_CHARSET", 238, "CP1250"},
    {"OEM_CHARSET", 255, "CP437"},
}};

constexpr std::uint8_t kDefaultCharset = 1;

}  // namespace

std::uint8_t CharsetFromName(std::string_view name) {
  std::string key = platform::AsciiUpper(name);
  if (key.find("_CHARSET") == std::string::npos) key += "_CHARSET";
  for (const Charset& c : kCharsets)
    if (c.Name == key) return c.Value;
  return kDefaultCharset;
}

const char* CharsetEncoding(std::uint8_t charset) {
  for (const Charset& c : kCharsets)
    if (c.Value == charset) return c.Encoding;
  return "CP1252";
}

platform::IniFile OpenLanguageFile(const std::string& fileName) {
  std::string bytes;
  if (!platform::ReadWholeFile(fileName, bytes)) return platform::IniFile::FromText(fileName, {});
  if (platform::IsValidUtf8(bytes)) return platform::IniFile::FromText(fileName, bytes);
  // The [Font] lines are plain ASCII in every code page a language file can use, so the
  // undecoded text is good enough to find out which code page that is.
  const platform::IniFile raw = platform::IniFile::FromText(fileName, bytes);
  const char* encoding = CharsetEncoding(CharsetFromName(raw.ReadString("Font", "CharSet", "")));
  auto text = platform::ConvertToUtf8(bytes, encoding);
  // A file that does not fit its own code page still opens; every byte is a Latin-1 letter.
  if (!text) text = platform::ConvertToUtf8(bytes, "ISO-8859-1");
  return platform::IniFile::FromText(fileName, text ? *text : std::string());
}

}  // namespace common
