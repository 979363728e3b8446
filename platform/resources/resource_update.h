#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/resources/file_io.h"
#include "platform/resources/file_range.h"
#include "platform/resources/resource_table.h"

// Changes the resources of a program file: the table is changed in memory and written back
// in place by Commit. An update that is discarded, or dropped without Commit, leaves the
// file byte for byte as it was. Every call returns 0 or an errno value.
class ResourceUpdate {
 public:
  // Opens the file for writing and reads its table; with `deleteExisting` the update
  // starts from an empty table.
  int Begin(const std::string& path, bool deleteExisting);
  // Adds the resource or replaces its data; ENOSPC when the section cannot hold it.
  int Put(const ResourceName& type, const ResourceName& name, std::uint16_t language,
          std::span<const std::uint8_t> data);
  // Removes the resource; removing one that is not there is no error.
  int Remove(const ResourceName& type, const ResourceName& name, std::uint16_t language);
  // Writes the table into the file and ends the update.
  int Commit();
  // Ends the update without writing.
  void Discard();

 private:
  ResourceTable::iterator Locate(const ResourceName& type, const ResourceName& name, std::uint16_t language);

  UniqueFd fd_;
  FileRange where_;
  ResourceTable table_;
  std::size_t usedBytes_ = 0;
};
