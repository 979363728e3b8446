#pragma once

#include <filesystem>
#include <functional>

namespace common {

// The two moves that put a new file or folder in the place of an old one. Each answers 0
// or the system's error number; tests put failures (or a stop) between the steps.
struct TPathMoves {
  // Renames `from` to `to`, replacing a file (or an empty folder) at `to`.
  std::function<int(const std::filesystem::path& from, const std::filesystem::path& to)> Rename;
  // Exchanges `a` and `b` in one step. Answers EINVAL, ENOSYS or EOPNOTSUPP where the
  // file system cannot: the caller then takes two renames.
  std::function<int(const std::filesystem::path& a, const std::filesystem::path& b)> Exchange;
};

// The system's rename and, where the kernel and the file system offer it, its exchange.
TPathMoves SystemPathMoves();

// Whether an Exchange answer means the file system has no exchange (as opposed to a failure).
bool ExchangeUnsupported(int error);

}  // namespace common
