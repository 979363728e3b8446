#pragma once

#include <QByteArray>

#include <cstdint>

namespace platform {

// One message between two programs: a number, two parameters and, for a copy-data message,
// a code and a block of bytes that travel with it (empty for every other message).
struct Message {
  std::uint32_t Id = 0;
  std::uint64_t WParam = 0;
  std::int64_t LParam = 0;
  std::uint64_t DataCode = 0;
  QByteArray Data;
};

}  // namespace platform
