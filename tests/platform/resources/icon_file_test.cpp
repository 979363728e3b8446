/*
 * Tests the icon-file helpers: IsValidIcon, which requires a header and every directory entry's
 * image to fit inside the bytes, and the group-icon serializer and parser, which must round-trip.
 * The last test loads a copy of the running program as a ResourceModule and rebuilds the main
 * group icon, which must equal the default icon file byte for byte.
 */
#include "platform/resources/icon_file.h"

#include <gtest/gtest.h>

#include "case_name.h"
#include "elf_builder.h"
#include "platform/resources/resource_module.h"
#include "scratch_dir.h"

namespace {

// An icon file with one directory entry naming `size` bytes at `offset`, padded to `total`.
std::vector<std::uint8_t> OneEntryIcon(std::uint32_t offset, std::uint32_t size, std::size_t total) {
  // Offsets follow the icon file layout: a 6-byte header with the type at 2 and the image count at
  // 4, then 16-byte directory entries whose image size sits at entry offset 8 and image offset at
  // 12.
  std::vector<std::uint8_t> icon(total, 0);
  PatchLe(icon, 2, 1, 2);
  PatchLe(icon, 4, 1, 2);
  PatchLe(icon, 6 + 8, size, 4);
  PatchLe(icon, 6 + 12, offset, 4);
  return icon;
}

std::vector<std::uint8_t> CutShort(std::vector<std::uint8_t> bytes) {
  bytes.pop_back();
  return bytes;
}

struct IconCase {
  const char* what;
  std::vector<std::uint8_t> data;
  bool valid;
};

void PrintTo(const IconCase& value, std::ostream* out) { *out << value.what; }

class IconValidity : public testing::TestWithParam<IconCase> {};

TEST_P(IconValidity, FollowsTheDirectory) { EXPECT_EQ(IsValidIcon(GetParam().data), GetParam().valid); }

// One entry ends the directory at 22, so OneEntryIcon(22, 10, 32) ends the image exactly at 32,
// and size 11 ends it at 33. 0xFFFFFFF0 plus 0x20 wraps to 0x10 in 32 bits, which a 32-bit sum
// would wrongly place inside the file.
INSTANTIATE_TEST_SUITE_P(Cases, IconValidity,
                         testing::Values(IconCase{"shorter than a header", {0, 0, 1, 0, 0}, false},
                                         IconCase{"header without images", {0, 0, 1, 0, 0, 0}, true},
                                         IconCase{"program file", {'M', 'Z', 1, 0, 0, 0}, false},
                                         IconCase{"directory cut short", CutShort(OneEntryIcon(22, 0, 22)), false},
                                         IconCase{"image ends at the file end", OneEntryIcon(22, 10, 32), true},
                                         IconCase{"image one byte past the end", OneEntryIcon(22, 11, 32), false},
                                         IconCase{"image end overflows 32 bits", OneEntryIcon(0xFFFFFFF0u, 0x20, 32),
                                                  false}),
                         CaseName());

TEST(IconGroup, ReadsOnlyWhatItsCountCovers) {
  // The third entry leaves its other fields at their defaults; three 14-byte entries after the
  // 6-byte header give the 48 bytes checked below.
  IconGroup group{0, 1, {{{16, 16, 0, 0, 1, 32, 100}, 1}, {{32, 32, 0, 0, 1, 32, 200}, 2}, {{48, 48}, 3}}};
  auto bytes = SerializeIconGroup(group);
  ASSERT_EQ(bytes.size(), 48u);
  const auto back = ParseIconGroup(bytes);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->entries.size(), 3u);
  EXPECT_EQ(back->entries[1].info.width, 32);
  EXPECT_EQ(back->entries[1].info.bytesInRes, 200u);
  EXPECT_EQ(back->entries[2].id, 3);

  // Input one byte short of what the count of three needs must fail, as must five bytes, which is
  // less than a header.
  bytes.pop_back();
  EXPECT_FALSE(ParseIconGroup(bytes));
  EXPECT_FALSE(ParseIconGroup(std::vector<std::uint8_t>{0, 0, 1, 0, 0}));
}

TEST(IconGroup, TheBuiltProgramCarriesTheDefaultIconWhole) {
  ScopedTempDir dir;
  ResourceModule module;
  ASSERT_EQ(module.Load(CopyOfThisProgram(dir, "program")), 0);
  const auto icon = ExtractGroupIcon(module, ResourceName::Text(kMainIconName));
  ASSERT_TRUE(icon);
  EXPECT_EQ(*icon, ReadBytes(LEAFCAST_DEFAULT_ICON));
  EXPECT_EQ(module.Languages(ResourceName::Number(kRtIcon), ResourceName::Number(1)),
            std::vector<std::uint16_t>{kIconLanguage});
}

}  // namespace
