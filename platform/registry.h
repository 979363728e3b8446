#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The per-user settings store: a tree of keys such as "Software\Corvale\Leafcast\Setting",
// each holding typed values. Key and value names are compared without regard to the case of
// A-Z. Every key is a folder below the store's root; its values live in one file in that
// folder, replaced atomically on every write and readable by the user alone.
namespace platform {

enum class RegDataType { None, String, DWord, Binary };

class RegistryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct RegValue {
  std::string Name;
  RegDataType Type = RegDataType::None;
  std::string Data;  // text for String, decimal for DWord, raw bytes for Binary
};

// A value as the writers store it, for WriteValues.
RegValue StringValue(std::string name, std::string_view text);
RegValue DWordValue(std::string name, std::int32_t value);
RegValue BinaryValue(std::string name, std::string_view bytes);

// Where the store lives: $LEAFCAST_REGISTRY_DIR when it is an absolute path, else
// <user config folder>/leafcast/registry; empty when the user has no home folder.
std::string RegistryRoot();

class Registry {
 public:
  Registry();
  explicit Registry(std::string root);

  const std::string& Root() const { return FRoot; }

  // Key paths are relative to the store's root; a leading "\" is allowed.
  bool OpenKey(std::string_view key, bool canCreate);
  bool OpenKeyReadOnly(std::string_view key);
  void CloseKey();
  const std::string& CurrentPath() const { return FCurrentKey; }

  bool KeyExists(std::string_view key) const;
  bool DeleteKey(std::string_view key);  // with its sub-keys

  bool ValueExists(std::string_view name) const;
  RegDataType GetDataType(std::string_view name) const;
  std::vector<std::string> GetValueNames() const;

  // Readers raise "Invalid data type for '<name>'" when the value has another type;
  // a missing value reads as an empty string but is an error for the other types.
  std::string ReadString(std::string_view name) const;
  std::int32_t ReadInteger(std::string_view name) const;
  std::string ReadBinaryData(std::string_view name) const;

  // Writers raise "Failed to set data for '<name>'" when the value cannot be stored.
  void WriteString(std::string_view name, std::string_view value);
  void WriteInteger(std::string_view name, std::int32_t value);
  void WriteBinaryData(std::string_view name, std::string_view bytes);
  // Several values in one replacement of the key's file, in place of one replacement per
  // value: all of them are stored, or none, and the error names the first one.
  void WriteValues(const std::vector<RegValue>& values);
  bool DeleteValue(std::string_view name);

  // When the open key's file holds lines that cannot be read, moves it aside whole (as
  // "<file>.damaged.<time>") and writes back what could be read, so that nothing of it is
  // lost to a later write. Returns the path of the file set aside, or empty when the file
  // was whole (or could not be set aside).
  std::string SetAsideDamagedStore();

 private:
  std::string KeyFolder(std::string_view key) const;
  std::vector<RegValue> LoadValues(bool* damaged = nullptr) const;
  std::optional<RegValue> FindValue(std::string_view name) const;
  void StoreValues(const std::vector<RegValue>& changes);
  bool SaveValues(const std::vector<RegValue>& values, bool damaged);

  std::string FRoot;
  std::string FCurrentKey;     // as given, without leading "\"
  std::string FCurrentFolder;  // empty while no key is open
  bool FReadOnly = false;
};

}  // namespace platform
