/*
 * Checks two helpers for archive entry names. SafeEntryParts splits a name into folder parts that
 * stay inside the unpack folder, or refuses the name with nullopt. NameForMessage shortens a long
 * name for messages while keeping both of its ends and valid UTF-8.
 */
#include "player/entry_name.h"

#include <gtest/gtest.h>

namespace {

using Parts = std::vector<std::string>;

// A nullopt in parts means the name is refused; an empty Parts means it is accepted and names the
// folder itself.
struct NameCase {
  std::string name;
  std::optional<Parts> parts;
};

TEST(SafeEntryParts, KeepsNamesInsideTheFolderAndRefusesTheRest) {
  // Both slash and backslash separate parts, and "." and empty parts are dropped. Any ".." part
  // refuses the name, even "files/../inside", which would stay inside. A leading separator, or a
  // drive letter followed by a separator, refuses too, yet "C:x" is one plain part. Dots inside a
  // part are kept.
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
  // Comparing the optionals keeps a refusal (nullopt) apart from the empty list that "./" gives.
  for (const NameCase& c : cases) EXPECT_EQ(player::SafeEntryParts(c.name), c.parts) << '"' << c.name << '"';
}

}  // namespace

TEST(NameForMessage, LongNamesKeepTheirEndsAroundAnEllipsis) {
  // These are the three UTF-8 bytes of U+2026, the horizontal ellipsis.
  const std::string ellipsis = "\xE2\x80\xA6";
  EXPECT_EQ(player::NameForMessage("files/normalpic/1.jpg"), "files/normalpic/1.jpg");
  // A name of 83 bytes is shown whole. The 4105-byte name below comes out at no more than 90
  // bytes: its first 60 bytes, the ellipsis, and then an end that keeps "/page.jpg".
  const std::string exact(83, 'a');
  EXPECT_EQ(player::NameForMessage(exact), exact);

  const std::string longName = std::string(4096, 'x') + "/page.jpg";
  const std::string shown = player::NameForMessage(longName);
  EXPECT_LE(shown.size(), 90u);
  EXPECT_EQ(shown.rfind(std::string(60, 'x') + ellipsis, 0), 0u) << shown;
  EXPECT_EQ(shown.substr(shown.size() - 9), "/page.jpg");

  // Two-byte characters on both cuts: none is split, so the message stays valid UTF-8.
  std::string accented;
  for (int i = 0; i < 100; ++i) accented += "\xC3\xA9";
  const std::string cut = player::NameForMessage("x" + accented);
  ASSERT_NE(cut.find(ellipsis), std::string::npos);
  const std::string head = cut.substr(0, cut.find(ellipsis));
  const std::string tail = cut.substr(cut.find(ellipsis) + ellipsis.size());
  // The head is "x" followed by whole two-byte characters, so its length is odd. The tail holds
  // only whole characters, so its length is even and it starts with the lead byte 0xC3.
  EXPECT_EQ(head.size() % 2, 1u) << "'x' and whole characters";
  EXPECT_EQ(tail.size() % 2, 0u);
  EXPECT_EQ(static_cast<unsigned char>(tail[0]), 0xC3);
}
