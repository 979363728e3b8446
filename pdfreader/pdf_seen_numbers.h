#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pdfreader {

// The object numbers already taken from the cross reference while it is read, newest section
// first, so that only the first entry of a number is kept. One bit per number below a bound set
// per file: an object takes at least a few bytes of the file, so the numbers of real files stay
// below it and the bits cost a small part of the file's size. A number beyond the bound is not
// remembered (every call takes it); the records of such numbers are thinned to their first
// entry afterwards.
class TSeenNumbers {
 public:
  // Forgets every number; numbers from 0 up to `bound` - 1 are remembered from now on.
  void Reset(std::size_t bound) {
    FBits.clear();
    FBound = bound;
  }
  // True when the number was not yet seen; it counts as seen afterwards.
  bool Add(std::int32_t number) {
    if (number < 0 || static_cast<std::size_t>(number) >= FBound) return true;
    const std::size_t index = static_cast<std::size_t>(number);
    if (index >= FBits.size()) FBits.resize(index + 1, false);
    if (FBits[index]) return false;
    FBits[index] = true;
    return true;
  }
  // Gives the memory back once the cross reference has been read.
  void Release() {
    std::vector<bool>().swap(FBits);
    FBound = 0;
  }

 private:
  std::size_t FBound = 0;
  std::vector<bool> FBits;
};

}  // namespace pdfreader
