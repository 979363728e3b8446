/*
 * Loads the resource table from a program file's reserved section and answers lookups on it by
 * type, name and language. Load must succeed before the other calls see any entries. A failed Load
 * keeps the table from any earlier successful Load, because table_ is replaced only after the
 * section is read and parsed. Find returns an index that Data then turns into bytes.
 */
#include "platform/resources/resource_module.h"

#include <fcntl.h>
#include <algorithm>
#include <cerrno>

#include "platform/resources/file_io.h"
#include "platform/resources/resource_section.h"

int ResourceModule::Load(const std::string& path) {
  UniqueFd fd;
  if (int error = OpenFile(path, O_RDONLY, fd)) return error;
  FileRange where;
  ResourceTable table;
  if (int error = ReadResourceSection(fd.Get(), where, table)) return error;
  table_ = std::move(table);
  return 0;
}

std::optional<std::size_t> ResourceModule::Find(const ResourceName& type, const ResourceName& name) const {
  std::optional<std::size_t> found;
  for (std::size_t i = 0; i < table_.size(); ++i) {
    const ResourceEntry& entry = table_[i];
    if (!SameResourceName(entry.type, type) || !SameResourceName(entry.name, name)) continue;
    // The strict < keeps the first of several equal languages. For example, languages 1033, 0 and
    // 1049 under the same type and name give the index of the 0 entry.
    if (!found || entry.language < table_[*found].language) found = i;
  }
  return found;
}

int ResourceModule::Data(std::size_t index, std::span<const std::uint8_t>& out) const {
  if (index >= table_.size()) return EINVAL;
  // The span points into the entry held in table_, so it stays valid only until a later Load
  // replaces the table.
  out = table_[index].data;
  return 0;
}

std::vector<std::uint16_t> ResourceModule::Languages(const ResourceName& type, const ResourceName& name) const {
  std::vector<std::uint16_t> languages;
  for (const ResourceEntry& entry : table_) {
    // A language present twice in the table appears twice here.
    if (SameResourceName(entry.type, type) && SameResourceName(entry.name, name)) languages.push_back(entry.language);
  }
  std::sort(languages.begin(), languages.end());
  return languages;
}
