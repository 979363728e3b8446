#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The resource table of a program: typed resources by type, name or number, and
// language, kept in a section of the program file reserved for it so that a copy of the
// program can be given other resources without being linked again.

// A resource type or name: a number, or a text that compares without regard to ASCII case.
struct ResourceName {
  std::uint16_t id = 0;
  std::string text;  // empty: the number `id` names the resource

  static ResourceName Number(std::uint16_t id) { return {id, {}}; }
  static ResourceName Text(std::string text) { return {0, std::move(text)}; }
};

bool SameResourceName(const ResourceName& a, const ResourceName& b);

inline constexpr std::uint16_t kRtIcon = 3;
inline constexpr std::uint16_t kRtGroupIcon = 14;

struct ResourceEntry {
  ResourceName type;
  ResourceName name;
  std::uint16_t language = 0;
  std::vector<std::uint8_t> data;
};

using ResourceTable = std::vector<ResourceEntry>;

inline constexpr std::string_view kResourceSectionName = ".lcres";
// Room for a 1 MiB icon file split into its images and group, with every image's
// record, next to whatever else the program carries.
inline constexpr std::size_t kResourceSectionSize = 2 * 1024 * 1024;
inline constexpr std::array<std::uint8_t, 8> kResourceTableMagic = {'L', 'C', 'R', 'S', 'R', 'C', '0', '1'};
// Magic, entry count and the number of bytes in use, counted from the section start.
inline constexpr std::size_t kResourceTableHeaderSize = 16;

// Bytes one entry takes in the section.
std::size_t ResourceEntrySize(const ResourceEntry& entry);

// Reads the table from a section's bytes; 0 or EINVAL for a malformed table.
int ParseResourceTable(std::span<const std::uint8_t> section, ResourceTable& out);

// Lays the table out in `capacity` bytes, the rest zero; 0, or ENOSPC when it does not fit
// and EINVAL for a name text longer than a record can hold.
int SerializeResourceTable(const ResourceTable& table, std::size_t capacity, std::vector<std::uint8_t>& out);
