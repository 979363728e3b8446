/*
 * Holds an in-memory copy of a program's resource table between Begin and Commit, together with
 * the open file and the section's range. Put and Remove change only the copy and keep usedBytes_
 * equal to the bytes the table would take when written. Because of that, an addition that cannot
 * fit fails at Put rather than at Commit. Commit writes the table and ends the update. Put, Remove
 * and Commit give EBADF when no update is open.
 */
#include "platform/resources/resource_update.h"

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>

#include "platform/resources/resource_section.h"

int ResourceUpdate::Begin(const std::string& path, bool deleteExisting) {
  // Any update in progress is abandoned first, so a failed Begin leaves the object with no update.
  Discard();
  UniqueFd fd;
  if (int error = OpenFile(path, O_RDWR, fd)) return error;
  FileRange where;
  ResourceTable table;
  if (int error = ReadResourceSection(fd.Get(), where, table)) return error;
  if (deleteExisting) table.clear();
  usedBytes_ = kResourceTableHeaderSize;
  // Counts the header plus each entry, the same total that SerializeResourceTable computes.
  for (const ResourceEntry& entry : table) usedBytes_ += ResourceEntrySize(entry);
  fd_ = std::move(fd);
  where_ = where;
  table_ = std::move(table);
  return 0;
}

ResourceTable::iterator ResourceUpdate::Locate(const ResourceName& type, const ResourceName& name,
                                               std::uint16_t language) {
  return std::find_if(table_.begin(), table_.end(), [&](const ResourceEntry& entry) {
    return entry.language == language && SameResourceName(entry.type, type) && SameResourceName(entry.name, name);
  });
}

int ResourceUpdate::Put(const ResourceName& type, const ResourceName& name, std::uint16_t language,
                        std::span<const std::uint8_t> data) {
  if (!fd_.Valid()) return EBADF;
  ResourceEntry entry{type, name, language, {}};
  // The entry's size is computed while it still holds no data, then the new data's length is
  // added.
  const std::size_t newSize = ResourceEntrySize(entry) + data.size();
  const auto old = Locate(type, name, language);
  const std::size_t oldSize = old == table_.end() ? 0 : ResourceEntrySize(*old);
  // Checked before copying the data, so that no update grows past what the file can hold.
  if (usedBytes_ - oldSize > where_.size || newSize > where_.size - (usedBytes_ - oldSize)) return ENOSPC;
  entry.data.assign(data.begin(), data.end());
  // A replaced entry keeps its place in the table; a new one goes at the end.
  if (old == table_.end()) {
    table_.push_back(std::move(entry));
  } else {
    *old = std::move(entry);
  }
  usedBytes_ = usedBytes_ - oldSize + newSize;
  return 0;
}

int ResourceUpdate::Remove(const ResourceName& type, const ResourceName& name, std::uint16_t language) {
  if (!fd_.Valid()) return EBADF;
  const auto old = Locate(type, name, language);
  if (old != table_.end()) {
    usedBytes_ -= ResourceEntrySize(*old);
    table_.erase(old);
  }
  return 0;
}

int ResourceUpdate::Commit() {
  if (!fd_.Valid()) return EBADF;
  int error = WriteResourceSection(fd_.Get(), where_, table_);
  // The sync runs only after a successful write, and a write error is kept in preference to a sync
  // error.
  if (error == 0 && ::fsync(fd_.Get()) != 0) error = errno;
  // The update ends whether or not the write succeeded.
  Discard();
  return error;
}

void ResourceUpdate::Discard() {
  fd_ = UniqueFd();
  where_ = {};
  table_.clear();
  usedBytes_ = 0;
}
