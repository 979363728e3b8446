#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// INI files as the desktop programs of old wrote them: "[Section]" lines and "Key=Value"
// lines, ";" comments. Section and key names are compared without regard to the case of
// A-Z; when a name occurs twice the first one wins. A value is trimmed and loses one pair
// of matching outer quotes. Writes update the file in place (other lines, comments and
// their order stay) and go to disk at once.
namespace platform {

class IniFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A value as the file rules read it: trimmed, one pair of matching outer quotes removed.
std::string IniValueText(std::string_view raw);

class IniFile {
 public:
  // Reads the file when it exists; a missing file reads as empty and is created by the
  // first write. A file for the user's eyes alone (`userOnly`) is always written readable
  // by the user alone (mode 0600); others keep their mode, new ones get 0644.
  explicit IniFile(std::string fileName, bool userOnly = false);
  // The same rules over text already in memory (for files that must be decoded first).
  static IniFile FromText(std::string fileName, std::string_view text);

  const std::string& FileName() const { return FFileName; }

  std::string ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const;
  int ReadInteger(std::string_view section, std::string_view key, int defaultValue) const;
  bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;

  bool SectionExists(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view key) const;
  std::vector<std::string> ReadSections() const;
  std::vector<std::string> ReadSection(std::string_view section) const;  // key names, file order
  // The section's lines as they stand (trimmed; blank and comment lines left out), in file
  // order, for callers that read lines of their own syntax.
  std::vector<std::string> ReadSectionLines(std::string_view section) const;

  // Writers raise IniFileError when the file cannot be written; memory and disk then
  // still agree with the last successful write.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, int value);
  void WriteBool(std::string_view section, std::string_view key, bool value);
  void DeleteKey(std::string_view section, std::string_view key);
  void EraseSection(std::string_view section);

  std::string Text() const;

 private:
  struct Line {
    std::string Raw;
    bool IsHeader = false;
    bool IsEntry = false;
    std::string Name;   // section name of a header line, key of an entry line
    std::string Value;  // of an entry line, trimmed and unquoted
    size_t Header = 0;  // index of the section's header line, npos before the first one
  };

  IniFile() = default;
  void Parse(std::string_view text);
  size_t FirstHeader(std::string_view section) const;                      // npos when missing
  size_t FindEntry(std::string_view section, std::string_view key) const;  // npos when missing
  void Save(std::vector<std::string> rawLines);

  std::string FFileName;
  std::vector<Line> FLines;
  std::string FLineBreak = "\n";
  bool FHasBom = false;
  bool FUserOnly = false;
};

}  // namespace platform
