/*
 * Tests the resource table's byte form: serializing a table into a fixed amount of room and
 * parsing it back, the size check against that room, how resource names compare, and the refusal
 * of damaged bytes. Round trips compare entry by entry in order, so parsing must keep the written
 * order. Damaged tables are made by serializing the sample into 256 bytes and patching it at the
 * offsets listed above the parameterized test; each must give EINVAL.
 */
#include "platform/resources/resource_table.h"

#include <cerrno>
#include <functional>

#include <gtest/gtest.h>

#include "case_name.h"
#include "elf_builder.h"

namespace {

ResourceTable SampleTable() {
  // The sample covers both kinds of name for type and name, a non-zero and a zero language, and an
  // entry with no data.
  return {
      {ResourceName::Number(kRtIcon), ResourceName::Number(1), 1033, {1, 2, 3}},
      {ResourceName::Number(kRtGroupIcon), ResourceName::Text("MAINICON"), 1033, {4, 5}},
      {ResourceName::Text("EXE"), ResourceName::Text("PREVIEW"), 0, {}},
  };
}

void ExpectSameTable(const ResourceTable& a, const ResourceTable& b) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_TRUE(SameResourceName(a[i].type, b[i].type)) << i;
    EXPECT_TRUE(SameResourceName(a[i].name, b[i].name)) << i;
    EXPECT_EQ(a[i].language, b[i].language) << i;
    EXPECT_EQ(a[i].data, b[i].data) << i;
  }
}

TEST(ResourceTable, ComesBackAsItWasWritten) {
  std::vector<std::uint8_t> bytes;
  ASSERT_EQ(SerializeResourceTable(SampleTable(), 4096, bytes), 0);
  // The output fills the whole room passed in, not only the bytes the entries use.
  EXPECT_EQ(bytes.size(), 4096u);
  ResourceTable back;
  ASSERT_EQ(ParseResourceTable(bytes, back), 0);
  ExpectSameTable(back, SampleTable());
}

TEST(ResourceTable, RefusesATableLargerThanItsRoom) {
  std::vector<std::uint8_t> bytes;
  // The exact need is the header plus each entry's size, so that room succeeds and one byte less
  // gives ENOSPC.
  std::size_t exact = kResourceTableHeaderSize;
  for (const auto& entry : SampleTable()) exact += ResourceEntrySize(entry);
  EXPECT_EQ(SerializeResourceTable(SampleTable(), exact, bytes), 0);
  EXPECT_EQ(SerializeResourceTable(SampleTable(), exact - 1, bytes), ENOSPC);
}

// Text names compare without ASCII case but must match in length, and a text name never equals a
// number, even one that spells it.
TEST(ResourceName, TextsIgnoreAsciiCaseAndNeverEqualNumbers) {
  EXPECT_TRUE(SameResourceName(ResourceName::Text("MAINICON"), ResourceName::Text("MainIcon")));
  EXPECT_FALSE(SameResourceName(ResourceName::Text("MAINICON"), ResourceName::Text("MAINICO")));
  EXPECT_FALSE(SameResourceName(ResourceName::Text("3"), ResourceName::Number(3)));
  EXPECT_TRUE(SameResourceName(ResourceName::Number(3), ResourceName::Number(3)));
  EXPECT_FALSE(SameResourceName(ResourceName::Number(3), ResourceName::Number(4)));
}

struct Corruption {
  const char* what;
  std::function<void(std::vector<std::uint8_t>&)> apply;
};

void PrintTo(const Corruption& value, std::ostream* out) { *out << value.what; }

class CorruptTable : public testing::TestWithParam<Corruption> {};

// The sample's first entry: data size at 16, language at 20, type record at 22 (kind,
// number), name record at 25, data at 28.
TEST_P(CorruptTable, IsRefused) {
  std::vector<std::uint8_t> bytes;
  ASSERT_EQ(SerializeResourceTable(SampleTable(), 256, bytes), 0);
  GetParam().apply(bytes);
  ResourceTable table;
  EXPECT_EQ(ParseResourceTable(bytes, table), EINVAL);
}

// In the header, the magic is at 0, the entry count at 8 and the used-byte count at 12. 257
// exceeds the 256-byte buffer, and 4 falls inside the header. The sample has three entries, so
// counts of 4 and 2 disagree with the bytes. Setting the kind at 22 to 1 makes the two bytes at 23
// a text length, tried here as 0 and as 0xFFFF.
INSTANTIATE_TEST_SUITE_P(
    Cases, CorruptTable,
    testing::Values(Corruption{"wrong magic", [](auto& b) { b[0] = 'X'; }},
                    Corruption{"shorter than its header", [](auto& b) { b.resize(10); }},
                    Corruption{"used bytes past the section", [](auto& b) { PatchLe(b, 12, 257, 4); }},
                    Corruption{"used bytes inside the header", [](auto& b) { PatchLe(b, 12, 4, 4); }},
                    Corruption{"more entries than bytes", [](auto& b) { PatchLe(b, 8, 4, 4); }},
                    Corruption{"fewer entries than bytes", [](auto& b) { PatchLe(b, 8, 2, 4); }},
                    Corruption{"data past the used bytes", [](auto& b) { PatchLe(b, 16, 200, 4); }},
                    Corruption{"data size overflowing", [](auto& b) { PatchLe(b, 16, 0xFFFFFFFF, 4); }},
                    Corruption{"unknown name kind", [](auto& b) { b[22] = 7; }},
                    Corruption{"text name without text", [](auto& b) { b[22] = 1, PatchLe(b, 23, 0, 2); }},
                    Corruption{"text name past the used bytes", [](auto& b) { b[22] = 1, PatchLe(b, 23, 0xFFFF, 2); }}),
    CaseName());

}  // namespace
