// A reading told to stop: it ends soon, in whichever long step it is, with a reason of its own,
// and the document selected before stays selected.

#include "pdfreader/pdf_reader_api.h"

#include "tests/pdfreader/hostile_files.h"
#include "tests/pdfreader/test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace pdfreader {
namespace {

using namespace testing_support;

// A page tree of many kids: names of one page under a /Count that is not believed (they are
// all walked to count the pages), or names of something else before the one page (they are all
// passed over to find page 1).
std::string ManyKids(bool counted) {
  std::string kids;
  for (int i = 0; i < 300'000; ++i) kids += counted ? "3 0 R " : "4 0 R ";
  PdfBuilder pdf;
  pdf.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  pdf.Add(2, "<< /Type /Pages /Kids [" + kids + "3 0 R] /Count " + (counted ? "2147483647" : "1") + " >>");
  pdf.Add(3, "<< /Type /Page /Parent 2 0 R >>");
  pdf.Add(4, "<< /Type /Annot >>");
  return pdf.Build("/Root 1 0 R");
}

// Objects behind a startxref that points nowhere, so that the file is read for its definitions:
// `count` fillers of `fill` bytes each.
std::string Damaged(int count, std::size_t fill) {
  PdfBuilder pdf;
  pdf.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  pdf.Add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  pdf.Add(3, "<< /Type /Page /Parent 2 0 R >>");
  const std::string filler = "(" + std::string(fill, 'x') + ")";
  for (int n = 4; n < 4 + count; ++n) pdf.Add(n, filler);
  std::string text = pdf.Build("/Root 1 0 R");
  const std::size_t keyword = text.rfind("startxref\n") + 10;
  text.replace(keyword, text.find('\n', keyword) - keyword, "123");
  return text;
}

std::string Hostile(const std::string& name) {
  for (const hostile::THostileFile& file : hostile::HostileFiles())
    if (name == file.Name) return file.Make();
  ADD_FAILURE() << "no hostile file " << name;
  return {};
}

std::string ThreePages() {
  PdfBuilder pdf;
  pdf.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  pdf.Add(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>");
  for (int n = 3; n <= 5; ++n) pdf.Add(n, "<< /Type /Page /Parent 2 0 R >>");
  return pdf.Build("/Root 1 0 R");
}

// Counts how often it is asked and answers true from the stopAt-th time on (never with 0).
struct TCountingStop {
  std::uint64_t StopAt = 0;
  std::shared_ptr<std::uint64_t> Asked = std::make_shared<std::uint64_t>(0);
  TPDFStopTest Test() const {
    return [stopAt = StopAt, asked = Asked] { return ++*asked >= stopAt && stopAt != 0; };
  }
};

// Each file spends its time in one long step; the stop comes inside that step (more asks than
// all other steps of the reading make), so a step that never asks would end it unstopped.
TEST(StoppedReading, EndsSoonInEveryLongStep) {
  struct Case {
    const char* name;
    std::function<std::string()> make;
    std::uint64_t stopAt;
  };
  const Case cases[] = {
      {"stopped at the first ask", ThreePages, 1},
      {"page tree walk", [] { return ManyKids(true); }, 120},
      {"page search", [] { return ManyKids(false); }, 120},
      {"file read for its definitions", [] { return Damaged(20, 1u << 20); }, 5},
      {"definitions put in order", [] { return Damaged(200'000, 4); }, 500},
      {"cross-reference stream entries", [] { return Hostile("xref-stream-compressed-entries"); }, 1000},
      {"chain of updates", [] { return Hostile("many-updates"); }, 1000},
      {"object-stream header", [] { return Hostile("object-stream-header-numbers"); }, 100},
      {"object-stream decoding", [] { return Hostile("object-streams-held"); }, 6},
      {"streams that never end", [] { return Hostile("unended-streams"); }, 10},
  };
  TempDir dir;
  const auto before = dir.Path() / "before.pdf";
  WriteFile(before, ThreePages());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = dir.Path() / "slow.pdf";
    WriteFile(path, c.make());

    TiSEDRovudODE reader;
    ASSERT_EQ(reader.LoadFromFile(before), 1);
    TPDFDocument* selected = reader.SelectedDocument();
    TCountingStop stop{c.stopAt};
    reader.SetStopTest(stop.Test());
    EXPECT_EQ(reader.LoadFromFile(path), 0);
    EXPECT_EQ(reader.LastErrorCode(), pdfLoadStopped);
    EXPECT_EQ(reader.SelectedDocument(), selected);
    EXPECT_EQ(reader.Documents().size(), 2u);
    EXPECT_EQ(reader.PageCount(), 3);
    // Once told, the reading ends at the next look: the stop itself and the final one.
    EXPECT_GE(*stop.Asked, c.stopAt);
    EXPECT_LE(*stop.Asked, c.stopAt + 1);
  }
}

// Objects of an object stream that share one large text: at the product's limits the file is
// refused as too large after a few of them; with room for all of them, a stop still ends the
// reading among them, each one being a long piece of work of its own.
TEST(StoppedReading, EndsAmongObjectsSharingOneText) {
  TempDir dir;
  const auto path = dir.Path() / "shared.pdf";
  WriteFile(path, hostile::SharedObjectStreamBody(2'000));
  TPDFLimits roomy;
  roomy.MaxDecodedTotal = 1ull << 50;
  TiSEDRovudODE reader(roomy);
  TCountingStop stop{10};
  reader.SetStopTest(stop.Test());
  EXPECT_EQ(reader.LoadFromFile(path), 0);
  EXPECT_EQ(reader.LastErrorCode(), pdfLoadStopped);
  EXPECT_GE(*stop.Asked, 10u);
  EXPECT_LE(*stop.Asked, 11u);
}

// A stop test that never answers true changes no result, and a later reading without one is
// not stopped by what an earlier one was told.
TEST(StoppedReading, UntoldReadingsKeepTheirResults) {
  struct Case {
    const char* name;
    std::function<std::string()> make;
    int loaded;
    int pages;
    int error;
  };
  const Case cases[] = {
      {"sound", ThreePages, 1, 3, pdfLoadOk},
      {"page tree walk", [] { return ManyKids(true); }, 1, 1, pdfLoadOk},
      {"file read for its definitions", [] { return Damaged(20, 1u << 20); }, 1, 1, pdfLoadOk},
      {"not a PDF", [] { return std::string("just text\n"); }, 0, 1, pdfLoadNotPdf},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = dir.Path() / "file.pdf";
    WriteFile(path, c.make());
    TiSEDRovudODE reader;
    TCountingStop never;
    reader.SetStopTest(never.Test());
    EXPECT_EQ(reader.LoadFromFile(path), c.loaded);
    EXPECT_EQ(reader.PageCount(), c.pages);
    EXPECT_EQ(reader.LastErrorCode(), c.error);
    EXPECT_GT(*never.Asked, 0u);

    TCountingStop now{1};
    reader.SetStopTest(now.Test());
    EXPECT_EQ(reader.LoadFromFile(path), 0);
    EXPECT_EQ(reader.LastErrorCode(), pdfLoadStopped);
    reader.SetStopTest({});
    EXPECT_EQ(reader.LoadFromFile(path), c.loaded);
    EXPECT_EQ(reader.PageCount(), c.pages);
    EXPECT_EQ(reader.LastErrorCode(), c.error);
  }
}

}  // namespace
}  // namespace pdfreader
