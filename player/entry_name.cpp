/*
 * Splits archive entry names into relative parts that stay below the unpack folder, and shortens
 * long names for messages, cutting only at UTF-8 character starts.
 */
#include "player/entry_name.h"

namespace player {

namespace {

bool IsDrive(std::string_view part) {
  return part.size() == 2 && part[1] == ':' &&
         ((part[0] >= 'A' && part[0] <= 'Z') || (part[0] >= 'a' && part[0] <= 'z'));
}

// Moves `at` back to the start of the UTF-8 character it falls in.
size_t CharacterStart(std::string_view text, size_t at) {
  while (at > 0 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
  return at;
}

constexpr size_t kMessageHead = 60;
constexpr size_t kMessageTail = 20;

}  // namespace

std::string NameForMessage(std::string_view name) {
  // A name of up to 83 bytes stays whole. An 84-byte name becomes 60 bytes, the three-byte
  // ellipsis and 20 bytes, 83 in all; the tail can be a little longer when it steps back to a
  // character start.
  if (name.size() <= kMessageHead + kMessageTail + 3) return std::string(name);
  const size_t head = CharacterStart(name, kMessageHead);
  const size_t tail = CharacterStart(name, name.size() - kMessageTail);
  return std::string(name.substr(0, head)) + "\xE2\x80\xA6" + std::string(name.substr(tail));
}

std::optional<std::vector<std::string>> SafeEntryParts(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.front() == '\\') return std::nullopt;
  std::vector<std::string> parts;
  size_t start = 0;
  // The bound includes size, so a trailing separator yields a last empty part, which is then
  // dropped; a name of only "." gives an empty list, not none.
  while (start <= name.size()) {
    size_t end = name.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = name.size();
    const std::string_view part = name.substr(start, end - start);
    if (part == "..") return std::nullopt;
    if (parts.empty() && start == 0 && IsDrive(part)) return std::nullopt;
    if (!part.empty() && part != ".") parts.emplace_back(part);
    start = end + 1;
  }
  return parts;
}

}  // namespace player
