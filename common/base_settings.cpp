/*
 * Stores an object's published properties under a registry key and reads them back. SaveSettings
 * gathers every property not on the skip list into one batch: integers, chars and enumerations as
 * DWORDs, floats and 64-bit integers as text, strings as strings, string lists as binary CRLF
 * text. LoadSettings reads them back and goes past any value that fails to convert. It records
 * that property in FUnread with the value the property kept, and rethrows the first error once all
 * are tried. A later save skips such a property while it still holds that value, so the stored one
 * survives; once it changes, it is written and leaves FUnread.
 */
#include "common/base_settings.h"

#include "platform/ascii_case.h"
#include "platform/registry.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <optional>
#include <type_traits>
#include <variant>

namespace common {

namespace {

// Every line gets "\r\n" after it, the last included, so {"a","b"} becomes "a\r\nb\r\n";
// StringsFromStream reads that back as the same two lines, since a final terminator adds no empty
// line.
std::string StringsToStream(const TStrings& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// Splits at "\r\n", "\r" or "\n": "a\n\nb" gives "a", "", "b". Empty input gives no lines.
TStrings StringsFromStream(std::string_view bytes) {
  TStrings lines;
  while (!bytes.empty()) {
    const size_t end = bytes.find_first_of("\r\n");
    lines.emplace_back(bytes.substr(0, end));
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + (bytes.substr(end, 2) == "\r\n" ? 2 : 1));
  }
  return lines;
}

// Floats are stored with "." whatever the locale; "," is also read, for values written by
// hand in a locale that uses it.
std::string FloatToText(double value) {
  char buffer[64];
  // to_chars ignores the locale and, with no format given, writes the shortest text that reads
  // back to the same double, e.g. "0.1".
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// Taken by value because commas are rewritten in place: "1,5" reads as 1.5. Empty text, a value
// out of range or trailing characters such as "1.5x" throw EConvertError.
double TextToFloat(std::string text) {
  for (char& c : text)
    if (c == ',') c = '.';
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size())
    throw EConvertError("'" + text + "' is not a valid floating point value");
  return value;
}

// Like TextToFloat, "12abc" or a value past the int64 range throws instead of yielding part of a
// number.
std::int64_t TextToInt64(const std::string& text) {
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size())
    throw EConvertError("'" + text + "' is not a valid integer value");
  return value;
}

// Values of different alternatives never match. TNotifyEvent values never compare equal, so a
// handler never counts as unchanged.
bool SameValue(const TPropValue& a, const TPropValue& b) {
  if (a.index() != b.index()) return false;
  return std::visit(
      [&b](const auto& value) {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, TNotifyEvent>)
          return false;
        else
          return value == std::get<T>(b);
      },
      a);
}

}  // namespace

// These names are kept out of both load and save.
TBaseSettings::TBaseSettings() : FSkipList{"RegistryKey", "AutoLoad", "Name", "Tag"} {}

TBaseSettings::~TBaseSettings() { SaveOnDestroy(); }

const TClassInfo& TBaseSettings::StaticClassInfo() {
  static const TClassInfo info{"TBaseSettings",
                               &TComponent::StaticClassInfo(),
                               {
                                   PublishedProp<&TBaseSettings::AutoLoad>("AutoLoad"),
                                   PublishedProp<&TBaseSettings::RegistryKey>("RegistryKey"),
                               }};
  return info;
}

// FDestroyed makes the save run at most once. Any exception is swallowed, because this runs from
// the destructor and is noexcept.
void TBaseSettings::SaveOnDestroy() noexcept {
  if (FDestroyed) return;
  FDestroyed = true;
  try {
    if (AutoLoad) SaveSettings();
  } catch (...) {
  }
}

// Published properties are copied only when the source is this class or derives from it; anything
// else goes to the base Assign.
void TBaseSettings::Assign(const TPersistent& source) {
  if (source.ClassInfo().InheritsFrom(ClassInfo()))
    CopyPublishedProps(source, *this);
  else
    TPersistent::Assign(source);
}

void TBaseSettings::Loaded() {
  if (AutoLoad) LoadSettings();
}

// Names compare without regard to ASCII case, so "autoload" is skipped too.
bool TBaseSettings::IsSkipped(std::string_view propName) const {
  for (const std::string& skipped : FSkipList)
    if (platform::SameText(skipped, propName)) return true;
  return false;
}

void TBaseSettings::SaveSettings() {
  if (RegistryKey.empty()) return;
  platform::Registry registry;
  registry.OpenKey(RegistryKey, true);  // a failure shows as the write's error
  // Every property goes into one write of the store: a save costs one replacement of the
  // file, not one per property, and never leaves half the settings saved.
  std::vector<platform::RegValue> values;
  std::vector<std::string> mended;
  for (int i = 0; i < GetPropCount(*this); ++i) {
    const TPropInfo& prop = GetPropInfo(*this, i);
    if (IsSkipped(prop.Name)) continue;
    const TPropValue value = prop.Get(*this);
    // A property that failed to load is in FUnread, holding the value it kept then.
    const auto unread = std::find_if(FUnread.begin(), FUnread.end(),
                                     [&prop](const TUnread& u) { return platform::SameText(u.Name, prop.Name); });
    if (unread != FUnread.end()) {
      // Writing the default in its place would lose the user's value without a word.
      if (SameValue(unread->Held, value)) continue;
      // Names are collected, not erased here, so if WriteValues throws they stay unread and are
      // guarded on the next save.
      mended.push_back(unread->Name);
    }
    switch (prop.Kind) {
      case TTypeKind::Integer:
      case TTypeKind::Char:
      case TTypeKind::Enumeration:
        values.push_back(
            platform::DWordValue(std::string(prop.Name), static_cast<std::int32_t>(std::get<std::int64_t>(value))));
        break;
      case TTypeKind::Float:
        values.push_back(platform::StringValue(std::string(prop.Name), FloatToText(std::get<double>(value))));
        break;
      case TTypeKind::String:
        values.push_back(platform::StringValue(std::string(prop.Name), std::get<std::string>(value)));
        break;
      case TTypeKind::Int64:
        // As decimal text, because the DWORD form holds only 32 bits; TextToInt64 reads it back.
        values.push_back(platform::StringValue(std::string(prop.Name), std::to_string(std::get<std::int64_t>(value))));
        break;
      case TTypeKind::Class:
        values.push_back(platform::BinaryValue(std::string(prop.Name), StringsToStream(std::get<TStrings>(value))));
        break;
      case TTypeKind::Method:
        break;  // handlers are not settings
    }
  }
  registry.WriteValues(values);
  std::erase_if(
      FUnread, [&mended](const TUnread& u) { return std::find(mended.begin(), mended.end(), u.Name) != mended.end(); });
}

std::vector<std::string> TBaseSettings::UnreadSettings() const {
  std::vector<std::string> names;
  for (const TUnread& unread : FUnread) names.push_back(unread.Name);
  return names;
}

void TBaseSettings::LoadSettings() {
  if (RegistryKey.empty()) return;
  platform::Registry registry;
  registry.OpenKey(RegistryKey, true);
  // Cleared so FUnread holds only this load's failures.
  FUnread.clear();
  FSetAsideStore = registry.SetAsideDamagedStore();
  std::exception_ptr firstError;
  for (int i = 0; i < GetPropCount(*this); ++i) {
    const TPropInfo& prop = GetPropInfo(*this, i);
    // A missing value leaves the property as it is and does not count as unread.
    if (IsSkipped(prop.Name) || !registry.ValueExists(prop.Name)) continue;
    // One bad value must not cost the others: were loading to stop here, the save at the
    // end of the run would write defaults over every setting after it.
    try {
      std::optional<TPropValue> value;
      switch (prop.Kind) {
        case TTypeKind::Integer:
        case TTypeKind::Char:
        case TTypeKind::Enumeration:
          value = static_cast<std::int64_t>(registry.ReadInteger(prop.Name));
          break;
        case TTypeKind::Float:
          value = TextToFloat(registry.ReadString(prop.Name));
          break;
        case TTypeKind::String:
          value = registry.ReadString(prop.Name);
          break;
        case TTypeKind::Int64:
          value = TextToInt64(registry.ReadString(prop.Name));
          break;
        case TTypeKind::Class:
          value = StringsFromStream(registry.ReadBinaryData(prop.Name));
          break;
        case TTypeKind::Method:
          break;
      }
      if (value) prop.Set(*this, *value);
    } catch (const std::exception&) {
      // The value the property kept here is what SaveSettings compares against before it writes.
      FUnread.push_back({std::string(prop.Name), prop.Get(*this)});
      if (!firstError) firstError = std::current_exception();
    }
  }
  // Thrown only after every property has been tried, so the caller still learns of the failure.
  if (firstError) std::rethrow_exception(firstError);
}

}  // namespace common
