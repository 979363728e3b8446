/*
 * Keeps an INI file as a list of parsed lines, each with its raw text, so that a write changes
 * only the lines it touches. Parse tags each line as header, entry or other, and records the index
 * of the header above it. Lookups start at the first header of a name and walk the lines tagged
 * with that index. Each writer builds a new list of raw lines and hands it to Save, which writes
 * atomically and only then reparses, so memory changes only after disk does. The byte order mark
 * and the line break found on reading are used again for writing.
 */
#include "platform/ini_file.h"

#include "platform/ascii_case.h"
#include "platform/atomic_file.h"

#include <sys/stat.h>
#include <charconv>

namespace platform {

namespace {

constexpr size_t npos = std::string::npos;
constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Strips a pair only when the first and last characters are the same quote sign. So "x" gives x,
// 'x" stays as it is, and "" gives an empty value.
std::string_view Unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

// Quotes a value that reading would otherwise change (outer spaces, outer quotes).
std::string EncodeValue(std::string_view value) {
  std::string text(value);
  // A value must stay on one line; a break left in would split it into a new line on reading.
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ' ';
  if (text.empty()) return text;
  // " a" is shorter once trimmed, so it is written quoted. "a" is shorter once unquoted, so it
  // becomes ""a"", which reads back as "a".
  const bool needsQuotes = TrimControl(text).size() != text.size() || Unquote(text).size() != text.size();
  return needsQuotes ? "\"" + text + "\"" : text;
}

// Accepts one sign, then an optional $ or 0x hex prefix: "-$1F" gives -31. A bare "$" or "0x"
// stays decimal and fails. On failure `value` is left untouched.
bool ParseInteger(std::string_view text, int& value) {
  text = TrimControl(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  if (text.size() > 1 && text.front() == '$') {
    base = 16;
    text.remove_prefix(1);
  } else if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  long long parsed = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed, base);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return false;
  if (negative) parsed = -parsed;
  // Checked after negation, so "-2147483648" fits. Text too large even for long long fails in
  // from_chars.
  if (parsed < INT32_MIN || parsed > INT32_MAX) return false;
  value = static_cast<int>(parsed);
  return true;
}

}  // namespace

// Trimming before unquoting keeps spaces inside quotes.
std::string IniValueText(std::string_view raw) { return std::string(Unquote(TrimControl(raw))); }

// A file that cannot be read leaves no lines, and the line break stays "\n".
IniFile::IniFile(std::string fileName, bool userOnly) : FFileName(std::move(fileName)), FUserOnly(userOnly) {
  std::string text;
  if (ReadWholeFile(FFileName, text)) Parse(text);
}

IniFile IniFile::FromText(std::string fileName, std::string_view text) {
  IniFile ini;
  ini.FFileName = std::move(fileName);
  ini.Parse(text);
  return ini;
}

// CRLF found anywhere makes every written line end in CRLF.
void IniFile::Parse(std::string_view text) {
  FLines.clear();
  FHasBom = text.substr(0, kBom.size()) == kBom;
  if (FHasBom) text.remove_prefix(kBom.size());
  if (text.find("\r\n") != npos) FLineBreak = "\r\n";
  size_t header = npos;
  while (!text.empty()) {
    size_t end = text.find_first_of("\r\n");
    std::string_view raw = text.substr(0, end);
    if (end == npos) {
      text = {};
    } else {
      // CRLF is one break; a lone CR or LF is one break too. A final break adds no empty line.
      text.remove_prefix(end + (text.substr(end, 2) == "\r\n" ? 2 : 1));
    }
    Line line;
    line.Raw = std::string(raw);
    line.Header = header;
    const std::string_view trimmed = TrimControl(raw);
    // A line starting with "[" but without "]" is neither a header nor an entry. It stays an other
    // line of the current section.
    if (!trimmed.empty() && trimmed.front() == '[') {
      const size_t close = trimmed.find(']');
      if (close != npos) {
        line.IsHeader = true;
        line.Name = std::string(TrimControl(trimmed.substr(1, close - 1)));
        header = FLines.size();
        line.Header = header;  // a header belongs to itself, which ends the section above
      }
    } else if (!trimmed.empty() && trimmed.front() != ';' && header != npos) {
      // The key ends at the first "=", so values may hold "=". A line without "=" is kept as an
      // other line.
      const size_t equals = trimmed.find('=');
      if (equals != npos) {
        line.IsEntry = true;
        line.Name = std::string(TrimControl(trimmed.substr(0, equals)));
        line.Value = IniValueText(trimmed.substr(equals + 1));
      }
    }
    FLines.push_back(std::move(line));
  }
}

// With repeated headers only the first counts. Entries under a later header of the same name are
// never found, since lookups follow only the first header's index.
size_t IniFile::FirstHeader(std::string_view section) const {
  for (size_t i = 0; i < FLines.size(); ++i)
    if (FLines[i].IsHeader && SameText(FLines[i].Name, section)) return i;
  return npos;
}

size_t IniFile::FindEntry(std::string_view section, std::string_view key) const {
  const size_t header = FirstHeader(section);
  if (header == npos) return npos;
  // The next header is tagged with its own index, which ends the walk.
  for (size_t i = header + 1; i < FLines.size() && FLines[i].Header == header; ++i)
    if (FLines[i].IsEntry && SameText(FLines[i].Name, key)) return i;
  return npos;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const {
  const size_t i = FindEntry(section, key);
  return i == npos ? std::string(defaultValue) : FLines[i].Value;
}

int IniFile::ReadInteger(std::string_view section, std::string_view key, int defaultValue) const {
  const size_t i = FindEntry(section, key);
  int value = defaultValue;
  if (i != npos && ParseInteger(FLines[i].Value, value)) return value;
  return defaultValue;
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
  // Any nonzero integer reads as true. Text such as "true" is not an integer and gives the
  // default.
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniFile::SectionExists(std::string_view section) const { return FirstHeader(section) != npos; }

bool IniFile::ValueExists(std::string_view section, std::string_view key) const {
  return FindEntry(section, key) != npos;
}

std::vector<std::string> IniFile::ReadSections() const {
  std::vector<std::string> names;
  for (const Line& line : FLines) {
    if (!line.IsHeader) continue;
    bool seen = false;
    // Case-blind comparison keeps the first spelling of each name.
    for (const std::string& n : names) seen = seen || SameText(n, line.Name);
    if (!seen) names.push_back(line.Name);
  }
  return names;
}

std::vector<std::string> IniFile::ReadSection(std::string_view section) const {
  std::vector<std::string> keys;
  const size_t header = FirstHeader(section);
  // When the header is npos, header + 1 wraps to 0, but the npos test ends the loop first.
  for (size_t i = header + 1; header != npos && i < FLines.size() && FLines[i].Header == header; ++i) {
    if (!FLines[i].IsEntry) continue;
    bool seen = false;
    for (const std::string& k : keys) seen = seen || SameText(k, FLines[i].Name);
    if (!seen) keys.push_back(FLines[i].Name);
  }
  return keys;
}

std::vector<std::string> IniFile::ReadSectionLines(std::string_view section) const {
  std::vector<std::string> lines;
  const size_t header = FirstHeader(section);
  for (size_t i = header + 1; header != npos && i < FLines.size() && FLines[i].Header == header; ++i) {
    const std::string_view trimmed = TrimControl(FLines[i].Raw);
    if (!trimmed.empty() && trimmed.front() != ';') lines.emplace_back(trimmed);
  }
  return lines;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  std::vector<std::string> raw;
  // Works on a copy, so FLines stay as they were if Save throws.
  for (const Line& line : FLines) raw.push_back(line.Raw);
  const size_t entry = FindEntry(section, key);
  if (entry != npos) {
    // The whole line is rebuilt from the stored key spelling; its spacing and any trailing text
    // are lost.
    raw[entry] = FLines[entry].Name + "=" + EncodeValue(value);
  } else {
    const std::string newLine = std::string(key) + "=" + EncodeValue(value);
    const size_t header = FirstHeader(section);
    if (header == npos) {
      raw.push_back("[" + std::string(section) + "]");
      raw.push_back(newLine);
    } else {
      // After the section's last entry, so blank lines between sections stay where they are.
      size_t at = header + 1;
      for (size_t i = header + 1; i < FLines.size() && FLines[i].Header == header; ++i)
        if (!TrimControl(FLines[i].Raw).empty()) at = i + 1;
      raw.insert(raw.begin() + static_cast<std::ptrdiff_t>(at), newLine);
    }
  }
  Save(std::move(raw));
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
  WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void IniFile::DeleteKey(std::string_view section, std::string_view key) {
  const size_t entry = FindEntry(section, key);
  if (entry == npos) return;
  std::vector<std::string> raw;
  for (size_t i = 0; i < FLines.size(); ++i)
    if (i != entry) raw.push_back(FLines[i].Raw);
  Save(std::move(raw));
}

void IniFile::EraseSection(std::string_view section) {
  if (FirstHeader(section) == npos) return;
  std::vector<std::string> raw;
  for (const Line& line : FLines) {
    // Every section of that name goes, headers included, since each header is tagged with its own
    // index. Lines before the first header have npos and stay.
    const bool inSection = line.Header != npos && SameText(FLines[line.Header].Name, section);
    if (!inSection) raw.push_back(line.Raw);
  }
  Save(std::move(raw));
}

std::string IniFile::Text() const {
  std::string text = FHasBom ? std::string(kBom) : std::string();
  for (const Line& line : FLines) {
    text += line.Raw;
    // Each line gets a break, so the text ends with one even when the file did not.
    text += FLineBreak;
  }
  return text;
}

void IniFile::Save(std::vector<std::string> rawLines) {
  std::string text = FHasBom ? std::string(kBom) : std::string();
  for (const std::string& line : rawLines) {
    text += line;
    text += FLineBreak;
  }
  struct stat st {};
  // An existing file that cannot be stat'ed, or a new one, gets 0644. Otherwise its own permission
  // bits are kept.
  const mode_t mode = FUserOnly ? 0600 : ::stat(FFileName.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
  const std::string error = WriteFileAtomically(FFileName, text, mode);
  if (!error.empty()) throw IniFileError("Unable to write to " + FFileName + ": " + error);
  // Reached only after a successful write, so line indexes match what is on disk.
  Parse(text);
}

}  // namespace platform
