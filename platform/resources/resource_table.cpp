/*
 * Defines the byte layout of the resource table and converts it in both directions. A 16-byte
 * header holds the magic, the entry count and the number of bytes in use. Each entry follows as a
 * 4-byte data size, a 2-byte language, the type name, the name and the data. Parsing rejects a
 * table whose entries do not end exactly at the bytes-in-use count. Serializing checks every size
 * before writing a byte, so ResourceEntrySize, the writer and the reader must agree on every
 * field.
 */
#include "platform/resources/resource_table.h"

#include <algorithm>
#include <cerrno>

#include "platform/ascii_case.h"
#include "platform/resources/le_bytes.h"

namespace {

// A name record: kind byte (0 number, 1 text), then the number or the text's length, then
// the text's bytes.
constexpr std::uint8_t kNumberKind = 0;
constexpr std::uint8_t kTextKind = 1;
constexpr std::size_t kNameHeaderSize = 3;
// Data size and language ahead of the two names.
constexpr std::size_t kEntryHeaderSize = 6;

// A numbered name takes only the 3-byte header. For example, Text("MAIN") takes 3 + 4 = 7 bytes.
std::size_t NameSize(const ResourceName& name) { return kNameHeaderSize + name.text.size(); }

bool ReadName(LeReader& reader, std::size_t& at, ResourceName& out) {
  const std::uint8_t kind = reader.U8(at);
  const std::uint16_t value = reader.U16(at + 1);
  at += kNameHeaderSize;
  // reader.ok is checked once after both header reads, before either value is trusted.
  if (!reader.ok) return false;
  if (kind == kNumberKind) {
    out = ResourceName::Number(value);
    return true;
  }
  // A text of length 0 is refused because an empty text is what marks a numbered name in
  // ResourceName, so after reading it could not be told apart from one.
  if (kind != kTextKind || value == 0) return false;
  const auto text = reader.Bytes(at, value);
  at += value;
  out = ResourceName::Text(std::string(text.begin(), text.end()));
  return reader.ok;
}

void PutName(std::vector<std::uint8_t>& out, const ResourceName& name) {
  // An empty text means a numbered name, the same rule ReadName relies on.
  if (name.text.empty()) {
    out.push_back(kNumberKind);
    PutU16(out, name.id);
    return;
  }
  out.push_back(kTextKind);
  PutU16(out, static_cast<std::uint16_t>(name.text.size()));
  out.insert(out.end(), name.text.begin(), name.text.end());
}

}  // namespace

bool SameResourceName(const ResourceName& a, const ResourceName& b) {
  // A numbered name never equals a text name. Two numbered names compare by id; two text names
  // compare by text alone, with their ids ignored.
  if (a.text.empty() || b.text.empty()) return a.text.empty() && b.text.empty() && a.id == b.id;
  return platform::SameText(a.text, b.text);
}

std::size_t ResourceEntrySize(const ResourceEntry& entry) {
  // For example, type Number(3), name Number(1) and 100 data bytes give 6 + 3 + 3 + 100 = 112.
  return kEntryHeaderSize + NameSize(entry.type) + NameSize(entry.name) + entry.data.size();
}

int ParseResourceTable(std::span<const std::uint8_t> section, ResourceTable& out) {
  LeReader reader{section};
  const auto magic = reader.Bytes(0, kResourceTableMagic.size());
  const std::uint32_t count = reader.U32(8);
  const std::uint32_t used = reader.U32(12);
  if (!reader.ok || !std::equal(magic.begin(), magic.end(), kResourceTableMagic.begin())) return EINVAL;
  // used counts from the section start, so it includes the 16-byte header and cannot be smaller
  // than it.
  if (used < kResourceTableHeaderSize || used > section.size()) return EINVAL;
  // Entries may not reach into the unused rest of the section.
  reader.data = section.first(used);
  ResourceTable table;
  std::size_t at = kResourceTableHeaderSize;
  for (std::uint32_t i = 0; i < count; ++i) {
    ResourceEntry entry;
    const std::uint32_t dataSize = reader.U32(at);
    entry.language = reader.U16(at + 4);
    at += kEntryHeaderSize;
    if (!ReadName(reader, at, entry.type) || !ReadName(reader, at, entry.name)) return EINVAL;
    const auto data = reader.Bytes(at, dataSize);
    if (!reader.ok) return EINVAL;
    at += dataSize;
    entry.data.assign(data.begin(), data.end());
    table.push_back(std::move(entry));
  }
  // Every byte in use must belong to an entry, so a count that stops short of used fails here.
  if (at != used) return EINVAL;
  out = std::move(table);
  return 0;
}

int SerializeResourceTable(const ResourceTable& table, std::size_t capacity, std::vector<std::uint8_t>& out) {
  std::size_t size = kResourceTableHeaderSize;
  for (const ResourceEntry& entry : table) {
    // Lengths that the 16-bit and 32-bit size fields could not hold are refused before the total
    // is summed.
    if (entry.type.text.size() > 0xFFFF || entry.name.text.size() > 0xFFFF || entry.data.size() > 0xFFFFFFFFu) {
      return EINVAL;
    }
    size += ResourceEntrySize(entry);
  }
  // The total written to the header includes the header itself, the same figure ParseResourceTable
  // compares with the end of the last entry.
  if (size > capacity || table.size() > 0xFFFFFFFFu) return ENOSPC;
  std::vector<std::uint8_t> bytes(kResourceTableMagic.begin(), kResourceTableMagic.end());
  bytes.reserve(capacity);
  PutU32(bytes, static_cast<std::uint32_t>(table.size()));
  PutU32(bytes, static_cast<std::uint32_t>(size));
  for (const ResourceEntry& entry : table) {
    PutU32(bytes, static_cast<std::uint32_t>(entry.data.size()));
    PutU16(bytes, entry.language);
    PutName(bytes, entry.type);
    PutName(bytes, entry.name);
    bytes.insert(bytes.end(), entry.data.begin(), entry.data.end());
  }
  // Zero bytes fill the rest, so the output is always exactly capacity bytes long.
  bytes.resize(capacity, 0);
  out = std::move(bytes);
  return 0;
}
