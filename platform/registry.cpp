/*
 * Keeps registry-style keys and typed values in a folder tree: each key part becomes an encoded
 * folder name, and each key's values sit in one text file in that folder. A Registry opens one key
 * at a time, which sets FCurrentFolder, and every read or write reloads that file through
 * LoadValues. Writes merge changes into the list by case-insensitive name and save the whole list
 * atomically. A file that did not parse cleanly is renamed aside before it is rewritten, so its
 * unreadable lines are kept.
 */
#include "platform/registry.h"

#include "platform/ascii_case.h"
#include "platform/atomic_file.h"
#include "platform/special_folders.h"

#include <sys/stat.h>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kHeader = "leafcast-registry 1";
constexpr std::string_view kValuesFile = "/.values";  // "." never survives name encoding, so no key clashes

[[noreturn]] void FailedToSet(std::string_view name) {
  throw RegistryError("Failed to set data for '" + std::string(name) + "'");
}

// Moves the file to a free name "<file>.damaged.<time>[.<n>]"; that name, or empty.
std::string SetAside(const std::string& file) {
  // The time stamp counts seconds, so a second set-aside in the same second gets ".2", then ".3";
  // after 99 taken names it gives up and returns empty.
  const std::string stem = file + ".damaged." + std::to_string(std::time(nullptr));
  for (int attempt = 1; attempt < 100; ++attempt) {
    const std::string kept = attempt == 1 ? stem : stem + "." + std::to_string(attempt);
    struct stat info {};
    // lstat counts any existing entry, a link included, as taken.
    if (::lstat(kept.c_str(), &info) == 0) continue;
    return ::rename(file.c_str(), kept.c_str()) == 0 ? kept : std::string();
  }
  return {};
}

[[noreturn]] void InvalidType(std::string_view name) {
  throw RegistryError("Invalid data type for '" + std::string(name) + "'");
}

// Empty parts are skipped, so leading, trailing or doubled backslashes change nothing: "\A\\B\"
// gives "A" and "B", and a key of separators alone has no parts.
std::vector<std::string_view> KeyParts(std::string_view key) {
  std::vector<std::string_view> parts;
  while (!key.empty()) {
    const size_t sep = key.find('\\');
    const std::string_view part = key.substr(0, sep);
    if (!part.empty()) parts.push_back(part);
    if (sep == std::string_view::npos) break;
    key.remove_prefix(sep + 1);
  }
  return parts;
}

// One key name as one folder name: case folded so that names differing in case meet,
// anything but [a-z0-9_-] written as %HH so that no name can climb out of the store.
std::string EncodeKeyName(std::string_view name) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  for (const char raw : name) {
    const char c = AsciiLower(raw);
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-') {
      out += c;
    } else {
      const auto b = static_cast<unsigned char>(c);
      // Each byte is written on its own, so a space becomes %20.
      out += '%';
      out += hex[b >> 4];
      out += hex[b & 15];
    }
  }
  return out;
}

// Control bytes, DEL and the backslash become \xHH, so no value can span two lines. '=' is escaped
// in names only, because ParseLine ends a name at the first '='.
std::string Escape(std::string_view text, bool escapeEquals) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 32 || b == 127 || c == '\\' || (escapeEquals && c == '=')) {
      out += "\\x";
      out += hex[b >> 4];
      out += hex[b & 15];
    } else {
      out += c;
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = AsciiUpper(c);
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool Unescape(std::string_view text, std::string& out) {
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    // Only the \xHH form that Escape writes is accepted; a backslash followed by fewer than three
    // characters, or not by 'x', fails the whole line.
    if (i + 3 >= text.size() || text[i + 1] != 'x') return false;
    const int hi = HexDigit(text[i + 2]);
    const int lo = HexDigit(text[i + 3]);
    if (hi < 0 || lo < 0) return false;
    out += static_cast<char>(hi * 16 + lo);
    i += 3;
  }
  return true;
}

std::string ToHex(std::string_view bytes) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    out += hex[b >> 4];
    out += hex[b & 15];
  }
  return out;
}

bool FromHex(std::string_view text, std::string& out) {
  if (text.size() % 2 != 0) return false;
  out.clear();
  for (size_t i = 0; i < text.size(); i += 2) {
    const int hi = HexDigit(text[i]);
    const int lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out += static_cast<char>(hi * 16 + lo);
  }
  return true;
}

bool ParseDWord(std::string_view text, std::uint32_t& value) {
  // The whole text must be one unsigned decimal 32-bit number: "4294967295" passes, while "-1",
  // "12a", "4294967296" and "" fail.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

std::string_view TypeTag(RegDataType type) {
  switch (type) {
    case RegDataType::String:
      return "sz";
    case RegDataType::DWord:
      return "dword";
    case RegDataType::Binary:
      return "binary";
    case RegDataType::None:
      break;
  }
  return {};
}

// One line: "<type> <escaped name>=<data>"; false when the line is not of that form.
bool ParseLine(std::string_view line, RegValue& value) {
  const size_t space = line.find(' ');
  const size_t equals = line.find('=');
  // The tag ends at the first space and the name at the first '=' after it; a line whose first '='
  // comes before its first space is rejected.
  if (space == std::string_view::npos || equals == std::string_view::npos || equals < space) return false;
  const std::string_view tag = line.substr(0, space);
  const std::string_view data = line.substr(equals + 1);
  if (!Unescape(line.substr(space + 1, equals - space - 1), value.Name) || value.Name.empty()) return false;
  if (tag == "sz") {
    value.Type = RegDataType::String;
    return Unescape(data, value.Data);
  }
  if (tag == "dword") {
    std::uint32_t number = 0;
    value.Type = RegDataType::DWord;
    // A dword keeps its decimal text as its data; the number is parsed only to check that text.
    value.Data = std::string(data);
    return ParseDWord(data, number);
  }
  if (tag == "binary") {
    value.Type = RegDataType::Binary;
    return FromHex(data, value.Data);
  }
  return false;
}

std::string Serialize(const std::vector<RegValue>& values) {
  std::string text(kHeader);
  text += '\n';
  for (const RegValue& v : values) {
    text += TypeTag(v.Type);
    text += ' ';
    text += Escape(v.Name, true);
    text += '=';
    text += v.Type == RegDataType::String   ? Escape(v.Data, false)
            : v.Type == RegDataType::Binary ? ToHex(v.Data)
                                            : v.Data;
    text += '\n';
  }
  return text;
}

bool MakeFolders(const std::string& path) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) return true;
  const fs::path parent = fs::path(path).parent_path();
  if (!parent.empty() && parent != fs::path(path) && !MakeFolders(parent.string())) return false;
  // EEXIST counts as success, so a folder that another process made in the meantime does not fail
  // the call.
  return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace

std::string RegistryRoot() {
  const char* explicitRoot = std::getenv("LEAFCAST_REGISTRY_DIR");
  // Only an absolute override is used. With no override and no config folder the root is empty,
  // and every key operation then fails.
  if (explicitRoot != nullptr && explicitRoot[0] == '/') return explicitRoot;
  const std::string config = UserConfigFolder();
  return config.empty() ? std::string() : config + "/leafcast/registry";
}

Registry::Registry() : FRoot(RegistryRoot()) {}

Registry::Registry(std::string root) : FRoot(std::move(root)) {}

std::string Registry::KeyFolder(std::string_view key) const {
  std::string folder = FRoot;
  for (const std::string_view part : KeyParts(key)) folder += "/" + EncodeKeyName(part);
  return folder;
}

bool Registry::OpenKey(std::string_view key, bool canCreate) {
  CloseKey();
  // A key with no parts would name the root folder itself, so it is refused.
  if (FRoot.empty() || KeyParts(key).empty()) return false;
  const std::string folder = KeyFolder(key);
  std::error_code ec;
  if (!fs::is_directory(folder, ec) && (!canCreate || !MakeFolders(folder))) return false;
  FCurrentFolder = folder;
  // KeyParts found a non-separator character, so find_first_not_of cannot return npos here; the
  // stored key is the caller's text with leading backslashes removed.
  FCurrentKey = std::string(key.substr(key.find_first_not_of('\\')));
  FReadOnly = false;
  return true;
}

bool Registry::OpenKeyReadOnly(std::string_view key) {
  if (!OpenKey(key, false)) return false;
  FReadOnly = true;
  return true;
}

void Registry::CloseKey() {
  FCurrentFolder.clear();
  FCurrentKey.clear();
  FReadOnly = false;
}

bool Registry::KeyExists(std::string_view key) const {
  std::error_code ec;
  return !FRoot.empty() && !KeyParts(key).empty() && fs::is_directory(KeyFolder(key), ec);
}

bool Registry::DeleteKey(std::string_view key) {
  if (FRoot.empty() || KeyParts(key).empty()) return false;
  std::error_code ec;
  // remove_all on a missing folder removes nothing and reports no error, so deleting an absent key
  // returns true.
  fs::remove_all(KeyFolder(key), ec);
  return !ec;
}

std::vector<RegValue> Registry::LoadValues(bool* damaged) const {
  std::vector<RegValue> values;
  if (damaged != nullptr) *damaged = false;
  std::string text;
  if (FCurrentFolder.empty() || !ReadWholeFile(FCurrentFolder + std::string(kValuesFile), text)) return values;
  size_t pos = 0;
  bool headerSeen = false;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    const std::string_view line(text.data() + pos, end - pos);
    pos = end + 1;
    // The first line must equal the header exactly. Without it nothing is read and the file counts
    // as damaged, as does an empty file, so the next save sets it aside.
    if (!headerSeen) {
      headerSeen = line == kHeader;
      if (!headerSeen) break;
      continue;
    }
    RegValue value;
    if (ParseLine(line, value)) {
      bool duplicate = false;
      // Among names that differ only in case, the earliest line wins; later ones are dropped
      // without marking the file damaged.
      for (const RegValue& v : values) duplicate = duplicate || SameText(v.Name, value.Name);
      if (!duplicate) values.push_back(std::move(value));
    } else if (damaged != nullptr) {
      *damaged = true;
    }
  }
  if (!headerSeen && damaged != nullptr) *damaged = true;
  return values;
}

std::optional<RegValue> Registry::FindValue(std::string_view name) const {
  for (RegValue& v : LoadValues())
    if (SameText(v.Name, name)) return std::move(v);
  return std::nullopt;
}

void Registry::StoreValues(const std::vector<RegValue>& changes) {
  if (changes.empty()) return;
  const std::string_view first = changes.front().Name;
  if (FCurrentFolder.empty() || FReadOnly) FailedToSet(first);
  for (const RegValue& change : changes)
    if (change.Name.empty()) FailedToSet(change.Name);
  bool damaged = false;
  std::vector<RegValue> values = LoadValues(&damaged);
  for (const RegValue& change : changes) {
    bool replaced = false;
    for (RegValue& v : values) {
      // The stored spelling of the name is kept: writing "Width" over "width" changes its type and
      // data, but the line still says "width".
      if (SameText(v.Name, change.Name)) {
        v.Type = change.Type;
        v.Data = change.Data;
        replaced = true;
      }
    }
    // A name repeated within one batch is appended once and then overwritten by the later entry,
    // so the last entry wins.
    if (!replaced) values.push_back(change);
  }
  if (!SaveValues(values, damaged)) FailedToSet(first);
}

bool Registry::SaveValues(const std::vector<RegValue>& values, bool damaged) {
  const std::string file = FCurrentFolder + std::string(kValuesFile);
  // Keep what could not be read instead of writing over it.
  if (damaged && SetAside(file).empty()) return false;
  return WriteFileAtomically(file, Serialize(values), 0600).empty();
}

// Writes back only the lines that parsed, after moving the old file aside. It returns the kept
// name, or empty when the store was not damaged or could not be moved.
std::string Registry::SetAsideDamagedStore() {
  if (FCurrentFolder.empty() || FReadOnly) return {};
  bool damaged = false;
  const std::vector<RegValue> values = LoadValues(&damaged);
  if (!damaged) return {};
  const std::string file = FCurrentFolder + std::string(kValuesFile);
  const std::string kept = SetAside(file);
  if (!kept.empty()) WriteFileAtomically(file, Serialize(values), 0600);
  return kept;
}

bool Registry::ValueExists(std::string_view name) const { return FindValue(name).has_value(); }

RegDataType Registry::GetDataType(std::string_view name) const {
  const auto value = FindValue(name);
  return value ? value->Type : RegDataType::None;
}

std::vector<std::string> Registry::GetValueNames() const {
  std::vector<std::string> names;
  for (RegValue& v : LoadValues()) names.push_back(std::move(v.Name));
  return names;
}

std::string Registry::ReadString(std::string_view name) const {
  const auto value = FindValue(name);
  if (!value) return {};
  // A missing string reads as empty; only a value stored with another type throws.
  if (value->Type != RegDataType::String) InvalidType(name);
  return value->Data;
}

std::int32_t Registry::ReadInteger(std::string_view name) const {
  const auto value = FindValue(name);
  std::uint32_t number = 0;
  // Unlike ReadString, a missing value throws here. The cast maps the stored unsigned text back,
  // so "4294967295" reads as -1.
  if (!value || value->Type != RegDataType::DWord || !ParseDWord(value->Data, number)) InvalidType(name);
  return static_cast<std::int32_t>(number);
}

std::string Registry::ReadBinaryData(std::string_view name) const {
  const auto value = FindValue(name);
  if (!value || value->Type != RegDataType::Binary) InvalidType(name);
  return value->Data;
}

RegValue StringValue(std::string name, std::string_view text) {
  return {std::move(name), RegDataType::String, std::string(text)};
}

RegValue DWordValue(std::string name, std::int32_t value) {
  // A negative number is stored as its unsigned 32-bit text: -1 becomes "4294967295".
  return {std::move(name), RegDataType::DWord, std::to_string(static_cast<std::uint32_t>(value))};
}

RegValue BinaryValue(std::string name, std::string_view bytes) {
  return {std::move(name), RegDataType::Binary, std::string(bytes)};
}

void Registry::WriteString(std::string_view name, std::string_view value) {
  StoreValues({StringValue(std::string(name), value)});
}

void Registry::WriteInteger(std::string_view name, std::int32_t value) {
  StoreValues({DWordValue(std::string(name), value)});
}

void Registry::WriteBinaryData(std::string_view name, std::string_view bytes) {
  StoreValues({BinaryValue(std::string(name), bytes)});
}

void Registry::WriteValues(const std::vector<RegValue>& values) {
  for (const RegValue& value : values) {
    std::uint32_t number = 0;
    // Every entry is checked first, so a bad one throws before any value of the batch is stored.
    if (value.Type == RegDataType::None || (value.Type == RegDataType::DWord && !ParseDWord(value.Data, number)))
      FailedToSet(value.Name);
  }
  StoreValues(values);
}

bool Registry::DeleteValue(std::string_view name) {
  if (FCurrentFolder.empty() || FReadOnly) return false;
  bool damaged = false;
  std::vector<RegValue> values = LoadValues(&damaged);
  const auto before = values.size();
  std::erase_if(values, [&](const RegValue& v) { return SameText(v.Name, name); });
  // When no value matched, it returns false and leaves the file untouched, damaged or not.
  return values.size() != before && SaveValues(values, damaged);
}

}  // namespace platform
