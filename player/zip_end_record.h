#pragma once

#include <cstdint>
#include <string>

namespace player {

// What the end of a ZIP archive says about its directory, read before the directory
// itself: a hostile archive can declare millions of entries, and reading them would take
// far more memory than any book needs.
struct TZipEnd {
  bool Found = false;  // no end record at all: the archive is no ZIP archive
  std::uint64_t Entries = 0;
  std::uint64_t DirectoryBytes = 0;
};

// Reads every end record that the archive's last 64 KB may hold (a comment can imitate
// one, and a ZIP reader may pick any of them), with the 64-bit record each points to, and
// gives the largest count and directory size among them.
TZipEnd ReadZipEnd(const std::string& archivePath);

}  // namespace player
