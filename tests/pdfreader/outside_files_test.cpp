// PDF manuals that no one here wrote, from Debian documentation packages (unpacked by the test
// set-up into LEAFCAST_OUTSIDE_PDFS), with their page counts as qpdf reports them; encrypted
// and linearized variants are made by qpdf at test time.

#include "pdfreader/pdf_reader_api.h"

#include "tests/pdfreader/test_support.h"

#include <gtest/gtest.h>

namespace pdfreader {
namespace {

using namespace testing_support;

// One manual to check, given by its path under the unpacked root and the page count the reader
// must report for it. PrintTo makes gtest show the path, not raw bytes, when a case fails.
struct OutsideFile {
  const char* path;  // inside the unpacked packages
  std::int32_t pages;
  friend void PrintTo(const OutsideFile& f, std::ostream* os) { *os << f.path; }
};

// Each entry becomes one instance of both tests below. The trailing notes name the file structure
// that entry exercises.
const OutsideFile kFiles[] = {
    {"usr/share/doc/gnuplot/gnuplot.pdf", 311},  // cross-reference stream, object streams
    {"usr/share/doc/asymptote/asymptote.pdf", 196},
    {"usr/share/doc/asymptote/asy-latex.pdf", 11},
    {"usr/share/doc/asymptote/asyRefCard.pdf", 3},
    {"usr/share/doc/asymptote/CAD.pdf", 7},
    {"usr/share/doc/asymptote/TeXShopAndAsymptote.pdf", 2},
    {"usr/share/doc/asymptote/examples/pixel.pdf", 1},  // PDF 1.2
    {"usr/share/doc/xfig/xfig_ref_en.pdf", 176},        // classic table
    {"usr/share/doc/xfig/xfig-howto.pdf", 24},
};

// LEAFCAST_OUTSIDE_PDFS is a string literal, so the adjacent literal "/root" is joined to it at
// compile time.
std::filesystem::path Root() { return LEAFCAST_OUTSIDE_PDFS "/root"; }

class OutsideFiles : public testing::TestWithParam<OutsideFile> {
 protected:
  // Runs once, before any case of the suite. A non-zero status from the fetch script stops the
  // whole suite and shows the script's combined output.
  static void SetUpTestSuite() {
    const CommandResult fetched =
        RunCommand(std::string("'") + LEAFCAST_FETCH_OUTSIDE_PDFS + "' '" + LEAFCAST_OUTSIDE_PDFS + "' 2>&1");
    ASSERT_EQ(fetched.Status, 0) << fetched.Output;
  }
};

TEST_P(OutsideFiles, PageCountMatchesQpdf) {
  const auto path = Root() / GetParam().path;
  ASSERT_TRUE(std::filesystem::exists(path)) << path << " (the set-up fetches it with apt-get download)";
  TiSEDRovudODE reader;
  // LoadFromFile and SelectPage return 1 on success. Selecting page 1 also checks that the first
  // page can be reached after counting.
  EXPECT_EQ(reader.LoadFromFile(path), 1);
  EXPECT_EQ(reader.PageCount(), GetParam().pages);
  EXPECT_EQ(reader.SelectPage(1), 1);
}

TEST_P(OutsideFiles, VariantsMadeByQpdfKeepTheCount) {
  ASSERT_TRUE(HaveTool("qpdf")) << "qpdf is missing: run scripts/install-deps.sh";
  const auto path = Root() / GetParam().path;
  TempDir dir;
  const struct {
    const char* name;
    const char* arguments;
  } variants[] = {
      {"r2.pdf", "--allow-weak-crypto --encrypt '' owner 40 --"},
      {"r3.pdf", "--allow-weak-crypto --encrypt '' owner 128 --use-aes=n --"},
      {"r3-objstm.pdf", "--allow-weak-crypto --object-streams=generate --encrypt '' owner 128 --use-aes=n --"},
      {"linearized.pdf", "--linearize"},
      {"objstm.pdf", "--object-streams=generate"},
      {"plain-table.pdf", "--object-streams=disable"},
  };
  for (const auto& variant : variants) {
    const auto out = dir / variant.name;
    // Each variant is written into the temporary directory. qpdf's own messages are discarded, so
    // only its status is checked.
    const CommandResult made = RunCommand("qpdf " + std::string(variant.arguments) + " " + Quote(path) + " " +
                                          Quote(out) + " >/dev/null 2>&1");
    // qpdf exits with 3 when it only warned.
    ASSERT_TRUE(made.Status == 0 || WEXITSTATUS(made.Status) == 3) << variant.name;
    TiSEDRovudODE reader;
    EXPECT_EQ(reader.LoadFromFile(out), 1) << variant.name;
    EXPECT_EQ(reader.PageCount(), GetParam().pages) << variant.name;
  }
}

// Test names come from the file stem, with every character that is not a letter or digit turned
// into '_'; for example "asy-latex.pdf" gives "asy_latex". The cast to unsigned char keeps
// std::isalnum defined for bytes above 127.
INSTANTIATE_TEST_SUITE_P(DebianManuals, OutsideFiles, testing::ValuesIn(kFiles), [](const auto& info) {
  std::string name = std::filesystem::path(info.param.path).stem().string();
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
});

}  // namespace
}  // namespace pdfreader
