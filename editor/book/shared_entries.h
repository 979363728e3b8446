#pragma once

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace lc {

// Lists of the book hold shared entries; these are their unlink and checked read.

template <typename T>
void UnlinkEntry(std::vector<std::shared_ptr<T>>& entries, const T* entry) {
  const auto it = std::find_if(entries.begin(), entries.end(), [entry](const auto& e) { return e.get() == entry; });
  if (it != entries.end()) entries.erase(it);
}

template <typename T>
const std::shared_ptr<T>& EntryAt(const std::vector<std::shared_ptr<T>>& entries, int index) {
  if (index < 0 || std::size_t(index) >= entries.size())
    throw std::out_of_range("list index out of bounds (" + std::to_string(index) + ")");
  return entries[std::size_t(index)];
}

}  // namespace lc
