// The resource section of a program built with leafcast_add_resource_section(): an empty
// table with room to spare. Its bytes are written after linking, by the build's resource
// tool and by the editor when it makes an EXE book; the program reads them back from its
// own file, never from this object.
#include <bit>
#include <cstdint>

#include "platform/resources/resource_table.h"

namespace {

static_assert(std::endian::native == std::endian::little, "the table's numbers are written little-endian");

struct ReservedSection {
  std::array<std::uint8_t, 8> magic;
  std::uint32_t count;
  std::uint32_t used;
  std::uint8_t rest[kResourceSectionSize - kResourceTableHeaderSize];
};
static_assert(sizeof(ReservedSection) == kResourceSectionSize);

// The section's name must match kResourceSectionName.
[[gnu::used, gnu::section(".lcres")]] const ReservedSection reservedSection = {
    kResourceTableMagic, 0, kResourceTableHeaderSize, {}};

}  // namespace
