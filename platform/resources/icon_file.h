#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/resources/resource_table.h"

class ResourceModule;

// Icon files (.ico) and the icon group resource that names a program's icon images.

inline constexpr std::size_t kMaxIconFileSize = 1048576;
// The program's icon: a group of this name, written in US English like its images.
inline constexpr char kMainIconName[] = "MAINICON";
inline constexpr std::uint16_t kIconLanguage = 1033;
inline constexpr std::size_t kIconHeaderSize = 6;
inline constexpr std::size_t kIconDirEntrySize = 16;
inline constexpr std::size_t kIconGroupEntrySize = 14;

// The description of one image, common to the file directory and the group.
struct IconImageInfo {
  std::uint8_t width = 0;
  std::uint8_t height = 0;
  std::uint8_t colorCount = 0;
  std::uint8_t reserved = 0;
  std::uint16_t planes = 0;
  std::uint16_t bitCount = 0;
  std::uint32_t bytesInRes = 0;
};

struct IconDirEntry {
  IconImageInfo info;
  std::uint32_t imageOffset = 0;
};

struct IconFile {
  std::uint16_t reserved = 0;
  std::uint16_t type = 0;
  std::vector<IconDirEntry> entries;
};

struct IconGroupEntry {
  IconImageInfo info;
  std::uint16_t id = 0;
};

struct IconGroup {
  std::uint16_t reserved = 0;
  std::uint16_t type = 1;
  std::vector<IconGroupEntry> entries;
};

// Whether the bytes can be taken as an icon file: a header, a whole directory, and every
// image inside the data; a program file ("MZ") is refused.
bool IsValidIcon(std::span<const std::uint8_t> data);

// The header and directory of an icon file that IsValidIcon accepts.
std::optional<IconFile> ReadIconFile(std::span<const std::uint8_t> data);

// The image bytes of a directory entry of a valid icon file.
std::span<const std::uint8_t> IconImage(std::span<const std::uint8_t> data, const IconDirEntry& entry);

// The group for the file's images, numbered 1 to n, under the given header words.
IconGroup MakeIconGroup(const IconFile& file, std::uint16_t reserved, std::uint16_t type);

// A group resource read with bounds checks; none when it is shorter than its count says.
std::optional<IconGroup> ParseIconGroup(std::span<const std::uint8_t> data);
std::vector<std::uint8_t> SerializeIconGroup(const IconGroup& group);

// The group named `name` and its images put together again as an icon file, as a picture
// loader reads it; none when the group or one of its images is missing or malformed.
std::optional<std::vector<std::uint8_t>> ExtractGroupIcon(const ResourceModule& module, const ResourceName& name);
