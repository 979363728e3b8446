/*
 * Builds the real moves from std::rename and renameat2 with RENAME_EXCHANGE, each answering errno
 * on failure, and sorts out which errno values mean the exchange is not offered at all.
 */
#include "common/path_moves.h"

#include <fcntl.h>
#include <cerrno>
#include <cstdio>

namespace common {

TPathMoves SystemPathMoves() {
  TPathMoves moves;
  moves.Rename = [](const std::filesystem::path& from, const std::filesystem::path& to) {
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
  };
  moves.Exchange = [](const std::filesystem::path& a, const std::filesystem::path& b) {
    return ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0 ? 0 : errno;
  };
  return moves;
}

bool ExchangeUnsupported(int error) { return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP; }

}  // namespace common
