/*
 * Checks FormatText against a table of format strings and argument lists. The table covers plain
 * %s and %d substitution, positional "%1:d" references, width, left alignment, precision and hex
 * flags, and the "%%" escape. The last rows hold specifiers that are malformed, unsupported, out
 * of range or of the wrong type for their argument; the expected output keeps each of them exactly
 * as written instead of reading an argument.
 */
#include "common/safe_format.h"

#include <gtest/gtest.h>

namespace {

using common::FormatArg;
using common::FormatText;

TEST(FormatTextTest, Table) {
  using Args = std::vector<FormatArg>;
  struct Case {
    const char* format;
    Args args;
    const char* expected;
  };
  const Args exe{std::string("/out/My Flash")};
  const Args pages{std::int64_t{3}, std::int64_t{12}};
  const Args progress{std::string("page3.jpg"), std::int64_t{12}};
  const Case cases[] = {
      {"\"%s\" exists. Replace it?", exe, "\"/out/My Flash\" exists. Replace it?"},
      {"Page %d of %d", pages, "Page 3 of 12"},
      {"Rendering %s (%d pages)", progress, "Rendering page3.jpg (12 pages)"},
      {"%1:d / %0:d", pages, "12 / 3"},
      {"[%4d][%-4d][%.3d][%x]", Args{std::int64_t{7}, std::int64_t{7}, std::int64_t{7}, std::int64_t{255}},
       "[   7][7   ][007][FF]"},
      {"[%.3s]", exe, "[/ou]"},
      {"100%% done", {}, "100% done"},
      // What a careless or hostile translation may hold: never read past the arguments.
      {"Page %d of %d of %d", pages, "Page 3 of 12 of %d"},
      {"%s", pages, "%s"},
      {"%d", exe, "%d"},
      {"%n %p %f %ls", pages, "%n %p %f %ls"},
      {"%9999d", pages, "%9999d"},
      {"%5:d", pages, "%5:d"},
      {"ends with %", pages, "ends with %"},
      {"%-", pages, "%-"},
      {"", pages, ""},
  };
  // The format string is streamed into each failure message so a failing row can be found.
  for (const Case& c : cases) EXPECT_EQ(FormatText(c.format, c.args), c.expected) << c.format;
}

}  // namespace
