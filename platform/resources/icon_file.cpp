/*
 * Reads .ico files and converts between them and the group-icon resource that a program carries.
 * An icon file is a 6-byte header followed by 16-byte directory entries, each holding image info
 * and an offset. A group resource keeps the same header and info but uses 14-byte entries that
 * hold a resource ID instead of an offset. MakeIconGroup numbers a file's images 1 to n.
 * ExtractGroupIcon goes the other way: it looks up each ID's icon resource in a ResourceModule and
 * lays the images out after a rebuilt directory.
 */
#include "platform/resources/icon_file.h"

#include "platform/resources/le_bytes.h"
#include "platform/resources/resource_module.h"

namespace {

// Reads the 12 bytes shared by both entry kinds. A read past the end only clears reader.ok.
IconImageInfo ReadImageInfo(LeReader& reader, std::size_t at) {
  IconImageInfo info;
  info.width = reader.U8(at);
  info.height = reader.U8(at + 1);
  info.colorCount = reader.U8(at + 2);
  info.reserved = reader.U8(at + 3);
  info.planes = reader.U16(at + 4);
  info.bitCount = reader.U16(at + 6);
  info.bytesInRes = reader.U32(at + 8);
  return info;
}

void PutImageInfo(std::vector<std::uint8_t>& out, const IconImageInfo& info) {
  out.push_back(info.width);
  out.push_back(info.height);
  out.push_back(info.colorCount);
  out.push_back(info.reserved);
  PutU16(out, info.planes);
  PutU16(out, info.bitCount);
  PutU32(out, info.bytesInRes);
}

void PutHeader(std::vector<std::uint8_t>& out, std::uint16_t reserved, std::uint16_t type, std::size_t count) {
  PutU16(out, reserved);
  PutU16(out, type);
  PutU16(out, static_cast<std::uint16_t>(count));
}

}  // namespace

bool IsValidIcon(std::span<const std::uint8_t> data) {
  if (data.size() < kIconHeaderSize) return false;
  // A program file beginning with "MZ" is refused even when its bytes would pass the checks below.
  if (data[0] == 'M' && data[1] == 'Z') return false;
  LeReader reader{data};
  const std::uint16_t count = reader.U16(4);
  // count is at most 65535, so this size cannot overflow. For example, 3 images need at least 6 +
  // 48 = 54 bytes.
  if (data.size() < kIconHeaderSize + kIconDirEntrySize * count) return false;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = kIconHeaderSize + kIconDirEntrySize * i;
    const std::uint64_t size = reader.U32(at + 8);
    const std::uint64_t offset = reader.U32(at + 12);
    // Both fields are 32-bit, so their sum is formed in 64 bits. An image of 200 bytes at offset
    // 100 needs at least 300 bytes of data.
    if (offset + size > 0xFFFFFFFFu || offset + size > data.size()) return false;
  }
  return true;
}

std::optional<IconFile> ReadIconFile(std::span<const std::uint8_t> data) {
  // Once IsValidIcon passes, every read below lies inside the data, so reader.ok is not checked.
  if (!IsValidIcon(data)) return std::nullopt;
  LeReader reader{data};
  IconFile file;
  file.reserved = reader.U16(0);
  file.type = reader.U16(2);
  const std::uint16_t count = reader.U16(4);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = kIconHeaderSize + kIconDirEntrySize * i;
    file.entries.push_back({ReadImageInfo(reader, at), reader.U32(at + 12)});
  }
  return file;
}

std::span<const std::uint8_t> IconImage(std::span<const std::uint8_t> data, const IconDirEntry& entry) {
  LeReader reader{data};
  // A range outside the data yields an empty span from LeReader::Bytes.
  return reader.Bytes(entry.imageOffset, entry.info.bytesInRes);
}

IconGroup MakeIconGroup(const IconFile& file, std::uint16_t reserved, std::uint16_t type) {
  IconGroup group{reserved, type, {}};
  for (std::size_t i = 0; i < file.entries.size(); ++i) {
    // IDs start at 1 and follow directory order, so the images are expected as icon resources
    // under the same numbers.
    group.entries.push_back({file.entries[i].info, static_cast<std::uint16_t>(i + 1)});
  }
  return group;
}

std::optional<IconGroup> ParseIconGroup(std::span<const std::uint8_t> data) {
  LeReader reader{data};
  IconGroup group;
  group.reserved = reader.U16(0);
  group.type = reader.U16(2);
  const std::uint16_t count = reader.U16(4);
  // Stops at the first read past the end, and the whole group is then refused.
  for (std::size_t i = 0; i < count && reader.ok; ++i) {
    const std::size_t at = kIconHeaderSize + kIconGroupEntrySize * i;
    group.entries.push_back({ReadImageInfo(reader, at), reader.U16(at + 12)});
  }
  if (!reader.ok) return std::nullopt;
  return group;
}

std::vector<std::uint8_t> SerializeIconGroup(const IconGroup& group) {
  std::vector<std::uint8_t> out;
  PutHeader(out, group.reserved, group.type, group.entries.size());
  for (const IconGroupEntry& entry : group.entries) {
    PutImageInfo(out, entry.info);
    PutU16(out, entry.id);
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> ExtractGroupIcon(const ResourceModule& module, const ResourceName& name) {
  std::span<const std::uint8_t> groupData;
  const auto groupIndex = module.Find(ResourceName::Number(kRtGroupIcon), name);
  if (!groupIndex || module.Data(*groupIndex, groupData) != 0) return std::nullopt;
  const auto group = ParseIconGroup(groupData);
  if (!group) return std::nullopt;

  std::vector<std::span<const std::uint8_t>> images;
  for (const IconGroupEntry& entry : group->entries) {
    std::span<const std::uint8_t> image;
    const auto index = module.Find(ResourceName::Number(kRtIcon), ResourceName::Number(entry.id));
    // One missing or unreadable image makes the whole icon unavailable; no partial file is built.
    if (!index || module.Data(*index, image) != 0) return std::nullopt;
    images.push_back(image);
  }

  std::vector<std::uint8_t> out;
  PutHeader(out, group->reserved, group->type, images.size());
  // Images follow the header and the n 16-byte entries. With 2 images, the first begins at 6 + 32
  // = 38.
  std::uint64_t offset = kIconHeaderSize + kIconDirEntrySize * images.size();
  for (std::size_t i = 0; i < images.size(); ++i) {
    IconImageInfo info = group->entries[i].info;
    // The size written is the length of the resource's actual bytes, not the bytesInRes stored in
    // the group.
    info.bytesInRes = static_cast<std::uint32_t>(images[i].size());
    PutImageInfo(out, info);
    PutU32(out, static_cast<std::uint32_t>(offset));
    offset += images[i].size();
  }
  // Offsets were cut to 32 bits as they were written, so a total beyond that range drops the
  // result.
  if (offset > 0xFFFFFFFFu) return std::nullopt;
  for (const auto& image : images) out.insert(out.end(), image.begin(), image.end());
  return out;
}
