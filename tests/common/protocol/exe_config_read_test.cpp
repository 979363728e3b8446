/*
 * Tests reading the player's window settings from ExeConfig.xml. Each case writes the file with a
 * player test helper and checks the filled TExeConfig. ReadExeConfig returns an empty string on
 * success and a message otherwise. A number that is empty, not a number or out of range falls back
 * on its own. A file that is not a whole ExeConfig document, or is larger than kMaxExeConfigSize,
 * changes no field.
 */
#include "common/protocol/exe_config.h"

#include "tests/player/book_files.h"
#include "tests/support/scoped_temp_dir.h"

#include <gtest/gtest.h>

namespace protocol {

// Placed in the type's namespace so gtest finds it by argument-dependent lookup and prints a
// failing config readably.
void PrintTo(const TExeConfig& c, std::ostream* out) {
  *out << '"' << c.ExeCaption << "\" " << c.WindowOpenMode << ' ' << c.WindowOpenWidth << 'x' << c.WindowOpenHeight;
}

}  // namespace protocol

namespace {

using player_test::ExeConfigXml;
using protocol::TExeConfig;

// Complete window settings of "Atlas", 1, 640 x 480, padded with blanks to `size` bytes.
std::string PaddedTo(qint64 size) {
  const std::string xml = ExeConfigXml("Atlas", "1", "640", "480");
  // Pads with blanks to exactly size bytes; size must be at least the document's length, as the
  // difference is taken unsigned.
  return xml + std::string(static_cast<std::size_t>(size) - xml.size(), ' ');
}

struct ConfigCase {
  const char* what;
  std::string xml;
  TExeConfig expected;
};

TEST(ReadExeConfig, TakesTheEditorsValuesAndFallsBackPerNumber) {
  // Each bad number falls back alone: in "letters" both sizes become 800 and 600 while caption and
  // mode stay. Blanks around a number are trimmed, a value too large for its field counts as bad,
  // and any whole number mode, such as 5, is taken. A file of exactly kMaxExeConfigSize bytes is
  // still read, and elements a file lacks keep the default-constructed values.
  const std::vector<ConfigCase> cases = {
      {"custom size", ExeConfigXml("Atlas", "1", "1024", "768"), {"Atlas", 1, 1024, 768}},
      {"empty sizes", ExeConfigXml("Atlas", "1", "", ""), {"Atlas", 1, 800, 600}},
      {"letters", ExeConfigXml("Atlas", "1", "wide", "12px"), {"Atlas", 1, 800, 600}},
      {"blanks around", ExeConfigXml("Atlas", "1", " 640 ", "\t480"), {"Atlas", 1, 640, 480}},
      {"too large", ExeConfigXml("Atlas", "1", "99999999999", "600"), {"Atlas", 1, 800, 600}},
      {"empty mode", ExeConfigXml("Atlas", "", "800", "600"), {"Atlas", 1, 800, 600}},
      {"mode letters", ExeConfigXml("Atlas", "full", "800", "600"), {"Atlas", 1, 800, 600}},
      {"mode 5", ExeConfigXml("Atlas", "5", "800", "600"), {"Atlas", 5, 800, 600}},
      {"maximized", ExeConfigXml("Atlas", "0", "", ""), {"Atlas", 0, 800, 600}},
      {"empty caption", ExeConfigXml("", "2", "1", "1"), {"", 2, 1, 1}},
      {"exactly at the size bound", PaddedTo(protocol::kMaxExeConfigSize), {"Atlas", 1, 640, 480}},
      {"caption with ]]>", ExeConfigXml("a]]>b", "1", "800", "600"), {"a]]>b", 1, 800, 600}},
      {"non-ASCII caption", ExeConfigXml("Bücher – 本 <&>", "1", "800", "600"), {"Bücher – 本 <&>", 1, 800, 600}},
      {"only some elements",
       "<?xml version=\"1.0\"?><ExeConfig><WindowOpenWidth>300</WindowOpenWidth></ExeConfig>",
       {"demo", 1, 300, 600}},
  };
  ScopedTempDir dir;
  for (const ConfigCase& c : cases) {
    SCOPED_TRACE(c.what);
    player_test::WriteFile(dir / "ExeConfig.xml", c.xml);
    // Default-constructed, so the last case shows which values survive for elements the file
    // lacks.
    TExeConfig config;
    EXPECT_EQ(protocol::ReadExeConfig(dir / "ExeConfig.xml", config), "");
    EXPECT_EQ(config, c.expected);
  }
}

TEST(ReadExeConfig, AFileThatIsNoConfigurationChangesNothing) {
  // Malformed XML, a document whose root is not ExeConfig and files over the size bound, even
  // valid ones, must all fail.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"not XML", "ExeCaption=Atlas"},
      {"cut short", "<?xml version=\"1.0\"?><ExeConfig><ExeCaption>Atlas"},
      {"another document", "<?xml version=\"1.0\"?><UserConfig><ExeCaption>Atlas</ExeCaption></UserConfig>"},
      // Valid and complete, but padded far beyond any window settings: never read whole.
      {"a megabyte", player_test::ExeConfigXml("Atlas", "1", "640", "480") + std::string(1 << 20, ' ')},
      {"one byte over the bound", PaddedTo(protocol::kMaxExeConfigSize + 1)},
  };
  ScopedTempDir dir;
  for (const auto& [what, xml] : cases) {
    SCOPED_TRACE(what);
    player_test::WriteFile(dir / "ExeConfig.xml", xml);
    // Values unlike any case's content, so a partial write would show.
    TExeConfig config{"kept", 0, 1, 2};
    EXPECT_NE(protocol::ReadExeConfig(dir / "ExeConfig.xml", config), "");
    EXPECT_EQ(config, (TExeConfig{"kept", 0, 1, 2}));
  }
  TExeConfig config;
  // A missing file also yields a message.
  EXPECT_NE(protocol::ReadExeConfig(dir / "missing.xml", config), "");
}

}  // namespace
