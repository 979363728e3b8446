#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/resources/resource_table.h"

// The resources of a program file, read as data: the program is neither run nor loaded.
class ResourceModule {
 public:
  // 0, or the errno value: ENOENT for a missing file, ENOEXEC for a file without a
  // resource section, EINVAL for a malformed table.
  int Load(const std::string& path);

  // The resource of that type and name in its lowest language.
  std::optional<std::size_t> Find(const ResourceName& type, const ResourceName& name) const;
  // The bytes of a found resource; EINVAL for an index that names none.
  int Data(std::size_t index, std::span<const std::uint8_t>& out) const;
  // The languages the resource exists in, lowest first.
  std::vector<std::uint16_t> Languages(const ResourceName& type, const ResourceName& name) const;

  const ResourceTable& Entries() const { return table_; }

 private:
  ResourceTable table_;
};
