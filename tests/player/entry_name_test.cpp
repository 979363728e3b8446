#include "player/entry_name.h"

#include <gtest/gtest.h>

namespace {

using Parts = std::vector<std::string>;

struct NameCase {
  std::string name;
  std::optional<Parts> parts;
};

TEST(SafeEntryParts, KeepsNamesInsideTheFolderAndRefusesTheRest)
{
  const std::vector<NameCase> cases = {
      {"Presenter.js", Parts{"Presenter.js"}},
      {"files/normalpic/1.jpg", Parts{"files", "normalpic", "1.jpg"}},
      {"files\\normalpic\\1.jpg", Parts{"files", "normalpic", "1.jpg"}},
      {"./files//logo/./a.png", Parts{"files", "logo", "a.png"}},
      {"files/", Parts{"files"}},
      {"...", Parts{"..."}},
      {"..a/b..", Parts{"..a", "b.."}},
      {"C:x", Parts{"C:x"}},
      {"./", Parts{}},
      {"", std::nullopt},
      {"..", std::nullopt},
      {"../evil", std::nullopt},
      {"files/../../evil", std::nullopt},
      {"files/../inside", std::nullopt},
      {"..\\evil", std::nullopt},
      {"files\\..\\..\\evil", std::nullopt},
      {"files/..\\evil", std::nullopt},
      {"/etc/passwd", std::nullopt},
      {"\\evil", std::nullopt},
      {"C:\\evil", std::nullopt},
      {"c:/evil", std::nullopt},
  };
  for (const NameCase& c : cases) EXPECT_EQ(player::SafeEntryParts(c.name), c.parts) << '"' << c.name << '"';
}

}  // namespace
