/*
 * Tests how an archive appended to a program is found. The file's last four bytes are a
 * little-endian count of the archive plus those four bytes, and LocateAppendedArchive gives the
 * archive's offset and size, or ENOENT when the count cannot fit.
 */
#include "platform/resources/appended_package.h"

#include <cerrno>

#include <gtest/gtest.h>

#include "case_name.h"
#include "elf_builder.h"
#include "scratch_dir.h"

namespace {

TEST(AppendedPackage, TrailerCountsTheArchiveAndItself) {
  // 2000000 plus the 4 trailer bytes is 2000004, which is 0x1E8484 and is stored low byte first;
  // the largest archive fills all four bytes.
  EXPECT_EQ(EncodeTrailer(2000000), (std::array<std::uint8_t, 4>{0x84, 0x84, 0x1E, 0x00}));
  EXPECT_EQ(EncodeTrailer(kMaxAppendedArchiveSize), (std::array<std::uint8_t, 4>{0xFF, 0xFF, 0xFF, 0xFF}));
}

struct TrailerCase {
  const char* what;
  std::uint32_t n;
  int error;
};

void PrintTo(const TrailerCase& value, std::ostream* out) { *out << value.what; }

class ArchiveLocation : public testing::TestWithParam<TrailerCase> {};

// A ten-byte program followed by a six-byte archive: the right trailer is 10.
TEST_P(ArchiveLocation, FollowsTheTrailer) {
  ScopedTempDir dir;
  // The file is twenty bytes long, and its last four, at offset 16, get the trailer value.
  std::vector<std::uint8_t> file{'p', 'r', 'o', 'g', 'r', 'a', 'm', '.', '.', '.', 'P', 'K', 3, 4, 0, 0, 0, 0, 0, 0};
  PatchLe(file, 16, GetParam().n, 4);
  WriteBytes(dir / "book", file);
  FileRange archive;
  ASSERT_EQ(LocateAppendedArchive(dir / "book", archive), GetParam().error);
  if (GetParam().error == 0) {
    // With n = 10 the archive starts at 20 - 10 = 10 and is 10 - 4 = 6 bytes long.
    EXPECT_EQ(archive.offset, 20u - GetParam().n);
    EXPECT_EQ(archive.size, GetParam().n - 4u);
  }
}

// A count of 20 spans the whole file, so the archive starts at offset 0. A count of 0 or 3 is
// smaller than the trailer itself, and 4 leaves no archive at all. A count of 21 or the maximum
// runs past the start of the file.
INSTANTIATE_TEST_SUITE_P(Cases, ArchiveLocation,
                         testing::Values(TrailerCase{"archive", 10, 0}, TrailerCase{"whole_file", 20, 0},
                                         TrailerCase{"zero", 0, ENOENT}, TrailerCase{"shorter_than_itself", 3, ENOENT},
                                         TrailerCase{"empty_archive", 4, ENOENT},
                                         TrailerCase{"longer_than_the_file", 21, ENOENT},
                                         TrailerCase{"largest_value", 0xFFFFFFFF, ENOENT}),
                         CaseName());

TEST(AppendedPackage, FilesTooShortOrMissingHaveNoArchive) {
  ScopedTempDir dir;
  // At three bytes, the file is shorter than the trailer.
  WriteBytes(dir / "short", {1, 2, 3});
  FileRange archive;
  EXPECT_EQ(LocateAppendedArchive(dir / "short", archive), ENOENT);
  EXPECT_EQ(LocateAppendedArchive(dir / "missing", archive), ENOENT);
}

}  // namespace
