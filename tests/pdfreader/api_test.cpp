#include "pdfreader/pdf_reader_api.h"

#include "pdfreader/pdf_flate.h"
#include "tests/pdfreader/test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cstdio>
#include <functional>
#include <sstream>

namespace pdfreader {
namespace {

using namespace testing_support;

// A table line of an object in use at offset.
std::string EntryLine(std::size_t offset) {
  char line[32];
  std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
  return line;
}

std::string Pages(int count, const std::string& kids, const std::string& trailer = "/Root 1 0 R") {
  PdfBuilder pdf;
  // Objects enough for the pages /Count names (a larger /Count is not believed).
  for (int n = 5; n < 5 + count; ++n) pdf.Add(n, "null");
  pdf.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  pdf.Add(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(count) + " >>");
  pdf.Add(3, "<< /Type /Page /Parent 2 0 R >>");
  pdf.Add(4, "<< /Type /Page /Parent 2 0 R >>");
  return pdf.Build(trailer);
}

TEST(ReaderApi, StartsWithTheBlankDocument) {
  TiSEDRovudODE reader;
  EXPECT_EQ(reader.PageCount(), 1);
  ASSERT_EQ(reader.Documents().size(), 1u);
  TPDFDocument& blank = *reader.SelectedDocument();
  EXPECT_EQ(blank.PDFVersion, "1.4");
  EXPECT_EQ(blank.PageTree->CurrentPage(), 1);
  const TPDFDictionary* info = blank.GetInfoDict();
  for (const char* key : {"CreationDate", "ModDate"}) {
    const std::string date = info->GetTextValue(key);
    EXPECT_EQ(date.substr(0, 2), "D:") << key;
    EXPECT_GE(date.size(), 17u);
  }
  EXPECT_FALSE(info->GetTextValue("Producer").empty());
  EXPECT_EQ(blank.Trailer->GetInteger("Size", 0), 6);
  const TPDFDictionary* page = blank.PageTree->Page();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetItem("Contents", false)->ToText(), "[ 5 0 R ]");
  EXPECT_EQ(page->GetItem("MediaBox", false)->ToText(), "[ 0 0 612 792 ]");
  EXPECT_EQ(As<TPDFArray>(blank.Trailer->GetItem("ID", false))->ItemCount(), 2);
}

TEST(ReaderApi, UnreadableFilesKeepTheBlankDocumentAndTellWhy) {
  TempDir dir;
  WriteFile(dir / "text.pdf", "This is only a text file.\n");
  WriteFile(dir / "empty.pdf", "");
  WriteFile(dir / "broken.pdf", "%PDF-1.4\nbroken");
  WriteFile(dir / "header-late.pdf", std::string(1100, ' ') + Pages(2, "3 0 R 4 0 R"));
  ASSERT_EQ(mkfifo((dir / "pipe.pdf").c_str(), 0600), 0);
  std::filesystem::create_directory(dir / "folder.pdf");
  const struct {
    std::filesystem::path path;
    std::int32_t error;
  } cases[] = {
      {dir / "missing.pdf", pdfLoadNoFile},     {dir / "folder.pdf", pdfLoadNoFile},
      {dir / "pipe.pdf", pdfLoadNoFile},        {"/dev/zero", pdfLoadNoFile},
      {dir / "text.pdf", pdfLoadNotPdf},        {dir / "empty.pdf", pdfLoadNotPdf},
      {dir / "header-late.pdf", pdfLoadNotPdf}, {dir / "broken.pdf", pdfLoadDamaged},
  };
  for (const auto& c : cases) {
    TiSEDRovudODE reader;
    EXPECT_EQ(reader.LoadFromFile(c.path), 0) << c.path;
    EXPECT_EQ(reader.PageCount(), 1) << c.path;
    EXPECT_EQ(reader.Documents().size(), 1u);
    EXPECT_EQ(reader.LastErrorCode(), c.error) << c.path;
  }
}

TEST(ReaderApi, CountsByTheRootWhateverTheKids) {
  TempDir dir;
  WriteFile(dir / "twelve.pdf", Pages(12, "3 0 R 4 0 R"));
  TiSEDRovudODE reader;
  EXPECT_EQ(reader.LoadFromFile(dir / "twelve.pdf"), 1);
  EXPECT_EQ(reader.PageCount(), 12);
  // Page 2 exists; page 3 does not, so it cannot be selected and page 2 stays current.
  EXPECT_EQ(reader.SelectPage(2), 1);
  EXPECT_EQ(reader.SelectPage(3), 0);
  EXPECT_EQ(reader.SelectPage(0), 0);
  EXPECT_EQ(reader.SelectPage(13), 0);
  EXPECT_EQ(reader.SelectedDocument()->PageTree->CurrentPage(), 2);
}

TEST(ReaderApi, CountBeyondTheObjectsIsNotBelieved) {
  // Two pages in a file of four objects that claims billions: the pages are counted instead.
  PdfBuilder pdf;
  pdf.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  pdf.Add(2, "<< /Type /Pages /Kids [3 0 R 6 0 R 4 0 R 3 0 R 2 0 R] /Count 2147483647 >>");
  pdf.Add(3, "<< /Type /Page /Parent 2 0 R >>");
  pdf.Add(4, "<< /Type /Pages /Kids [5 0 R 4 0 R] /Count 2147483647 >>");
  pdf.Add(5, "<< /Type /Page /Parent 4 0 R >>");
  std::istringstream in(pdf.Build("/Root 1 0 R"));
  TiSEDRovudODE reader;
  ASSERT_EQ(reader.LoadFromStream(in), 1);
  EXPECT_EQ(reader.PageCount(), 2);
  EXPECT_EQ(reader.SelectPage(1), 1);
}

TEST(ReaderApi, ObjectsInObjectStreamsCountAsObjectsForTheCount) {
  // Six objects in an object stream, the stream and the cross-reference stream: eight objects,
  // one page.
  const struct {
    int claimed;
    int pages;
  } cases[] = {{8, 8}, {9, 1}};
  for (const auto& c : cases) {
    PdfBuilder pdf;
    pdf.Add(10, ObjectStreamBody(1, {"<< /Type /Catalog /Pages 2 0 R >>",
                                     "<< /Type /Pages /Kids [3 0 R] /Count " + std::to_string(c.claimed) + " >>",
                                     "<< /Type /Page /Parent 2 0 R >>", "null", "null", "null"}));
    for (int n = 1; n <= 6; ++n) pdf.AddCompressed(n, 10, n - 1);
    std::istringstream in(pdf.BuildWithXRefStream("/Root 1 0 R"));
    TiSEDRovudODE reader;
    ASSERT_EQ(reader.LoadFromStream(in), 1) << c.claimed;
    EXPECT_EQ(reader.PageCount(), c.pages) << c.claimed;
  }
}

TEST(ReaderApi, HybridSectionsNestedThousandsDeepAreRead) {
  // Each section names the next only by /XRefStm; the deepest holds the page tree's entries. A
  // later stray page tree of two pages, named by no section, is what reading the file alone
  // would take.
  std::string text = "%PDF-1.5\n";
  std::size_t offsets[4] = {};
  const char* bodies[] = {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                          "<< /Type /Page /Parent 2 0 R >>"};
  for (int n = 1; n <= 3; ++n) {
    offsets[n] = text.size();
    text += std::to_string(n) + " 0 obj\n" + bodies[n - 1] + "\nendobj\n";
  }
  text += "2 0 obj\n<< /Type /Pages /Kids [3 0 R 3 0 R] /Count 2 >>\nendobj\n";
  const int depth = 3000;
  const std::size_t first = text.size();
  for (int i = 0; i < depth; ++i) {
    std::string section = "xref\n0 1\n0000000000 65535 f \n";
    if (i + 1 == depth) {
      section += "1 3\n";
      for (int n = 1; n <= 3; ++n) section += EntryLine(offsets[n]);
    }
    section += "trailer\n<< /Size 4 /Root 1 0 R";
    if (i + 1 < depth) section += " /XRefStm " + std::to_string(first + (i + 1) * 200);
    section += " >>\n";
    text += section + std::string(200 - section.size(), ' ');
  }
  text += "startxref\n" + std::to_string(first) + "\n%%EOF\n";
  std::istringstream in(text);
  TiSEDRovudODE reader;
  ASSERT_EQ(reader.LoadFromStream(in), 1);
  EXPECT_EQ(reader.PageCount(), 1);
}

TEST(ReaderApi, ReadsFilesPastFourGiB) {
  // The objects and the table stand after a hole of 4.5 GB (a sparse file: nothing is written
  // there, and the reader never reads it).
  TempDir dir;
  const auto path = dir / "large.pdf";
  const std::uint64_t hole = 4'500'000'000ull;
  PdfBuilder pdf;
  pdf.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  pdf.Add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  pdf.Add(3, "<< /Type /Page /Parent 2 0 R >>");
  std::string tail = pdf.Build("/Root 1 0 R", "");
  // Every offset moves by the hole; the header stays in front of it.
  for (const auto& [number, offset] : pdf.Offsets()) {
    char old[32], moved[32];
    std::snprintf(old, sizeof old, "%010zu 00000 n", offset);
    std::snprintf(moved, sizeof moved, "%010llu", static_cast<unsigned long long>(offset + hole));
    tail.replace(tail.find(old), 10, moved);
  }
  const std::size_t xref = tail.rfind("startxref\n") + 10;
  tail.replace(xref, tail.find('\n', xref) - xref, std::to_string(std::stoull(tail.substr(xref)) + hole));
  {
    std::ofstream out(path, std::ios::binary);
    out << "%PDF-1.4\n";
    out.seekp(static_cast<std::streamoff>(hole));
    out << tail;
  }
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  if (static_cast<std::uint64_t>(info.st_blocks) * 512 > (64u << 20)) GTEST_SKIP() << "no sparse files here";
  TiSEDRovudODE reader;
  ASSERT_EQ(reader.LoadFromFile(path), 1) << reader.LastErrorCode();
  EXPECT_EQ(reader.PageCount(), 1);
  EXPECT_EQ(reader.SelectedDocument()->FindIndObj(3, 0)->Start, static_cast<std::int64_t>(hole + pdf.Offsets().at(3)));
}

TEST(ReaderApi, LoadsWithoutRootToNoPages) {
  // Without /Root, and without a catalog that could stand for it.
  std::string text = Pages(2, "3 0 R 4 0 R", "");
  text.replace(text.find("/Type /Catalog"), 14, "/Type /Kitchen");
  std::istringstream in(text);
  TiSEDRovudODE reader;
  EXPECT_EQ(reader.LoadFromStream(in), 1);
  EXPECT_EQ(reader.PageCount(), 0);
}

TEST(ReaderApi, EachLoadAddsAndSelectsADocument) {
  TiSEDRovudODE reader;
  std::istringstream first(Pages(2, "3 0 R 4 0 R"));
  std::istringstream second(Pages(1, "3 0 R"));
  std::istringstream broken("%PDF-1.4\nbroken");
  EXPECT_EQ(reader.LoadFromStream(first), 1);
  EXPECT_EQ(reader.LoadFromStream(second), 1);
  EXPECT_EQ(reader.LoadFromStream(broken), 0);
  ASSERT_EQ(reader.Documents().size(), 3u);
  EXPECT_EQ(reader.SelectedDocument(), reader.Documents()[2].get());
  EXPECT_EQ(reader.PageCount(), 1);
  EXPECT_EQ(reader.SelectDocument(reader.Documents()[1].get()), 1);
  EXPECT_EQ(reader.PageCount(), 2);
  TPDFDocument stranger;
  EXPECT_EQ(reader.SelectDocument(&stranger), 0);
  EXPECT_EQ(reader.PageCount(), 2);
}

TEST(ReaderApi, LimitsBoundWhatAFileMayCost) {
  // A page whose last content stream is the library's own and decodes past the cap: selecting
  // it raises inside the load, so the load fails instead of exhausting memory.
  PdfBuilder pdf;
  pdf.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  pdf.Add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  pdf.Add(3, "<< /Type /Page /Parent 2 0 R /Contents 4 0 R >>");
  pdf.Add(4, StreamBody("/LC /QQAP /Filter /ASCII85Decode", std::string(5000, 'z') + "~>"));
  TPDFLimits limits;
  limits.MaxDecodedSize = 1000;
  TiSEDRovudODE reader(limits);
  std::istringstream in(pdf.Build("/Root 1 0 R"));
  EXPECT_EQ(reader.LoadFromStream(in), 0);
  EXPECT_EQ(reader.LastErrorCode(), pdfLoadTooLarge);
  EXPECT_EQ(reader.PageCount(), 1);
  // A load that works afterwards clears the reason.
  std::istringstream good(Pages(2, "3 0 R 4 0 R"));
  EXPECT_EQ(reader.LoadFromStream(good), 1);
  EXPECT_EQ(reader.LastErrorCode(), pdfLoadOk);
}

// Whatever decoding passes a limit, the load fails as too large: a stream cut to nothing would
// change what the document holds (here, where its pages are) without a word.
TEST(ReaderApi, ALimitReachedAnywhereFailsTheLoad) {
  const std::string tooLong = DeflateText(std::string(5000, ' '), TCompressionLevel::Max);
  const std::string pageTree = ObjectStreamBody(
      1, {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>" + std::string(5000, ' ')});
  const std::size_t dataStart = pageTree.find("stream\n") + 7;
  const std::string pageTreeData = pageTree.substr(dataStart, pageTree.rfind("\nendstream") - dataStart);
  const std::string pageTreeDict = pageTree.substr(2, pageTree.find("/Length") - 2);
  struct Case {
    const char* name;
    std::function<std::string()> make;
  };
  const Case cases[] = {
      {"the page tree in an object stream",
       [&] {
         PdfBuilder pdf;
         pdf.Add(10,
                 StreamBody(pageTreeDict + " /Filter /FlateDecode", DeflateText(pageTreeData, TCompressionLevel::Max)));
         pdf.Add(3, "<< /Type /Page /Parent 2 0 R >>");
         pdf.AddCompressed(1, 10, 0);
         pdf.AddCompressed(2, 10, 1);
         return pdf.BuildWithXRefStream("/Root 1 0 R");
       }},
      {"the library's own page contents",
       [&] {
         PdfBuilder pdf;
         pdf.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
         pdf.Add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
         pdf.Add(3, "<< /Type /Page /Parent 2 0 R /Contents 4 0 R >>");
         pdf.Add(4, StreamBody("/LC /QQAP /Filter /FlateDecode", tooLong));
         return pdf.Build("/Root 1 0 R");
       }},
      {"a cross-reference stream",
       [&] {
         std::string text = Pages(1, "3 0 R");
         const std::size_t xref = text.rfind("xref\n");
         const std::string data = DeflateText(std::string(5000, '\1'), TCompressionLevel::Max);
         text.resize(xref);
         text += "9 0 obj\n" + StreamBody("/Type /XRef /Size 9 /W [1 0 0] /Root 1 0 R /Filter /FlateDecode", data) +
                 "\nendobj\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
         return text;
       }},
  };
  TPDFLimits limits;
  limits.MaxDecodedSize = 1000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TiSEDRovudODE reader(limits);
    std::istringstream in(c.make());
    EXPECT_EQ(reader.LoadFromStream(in), 0);
    EXPECT_EQ(reader.LastErrorCode(), pdfLoadTooLarge);
    // Within the limit the same files are read.
    TPDFLimits roomy;
    TiSEDRovudODE whole(roomy);
    std::istringstream again(c.make());
    EXPECT_EQ(whole.LoadFromStream(again), 1);
    EXPECT_EQ(whole.PageCount(), 1);
  }
}

// 25 pages: the catalog is object `first`, the page tree the next one, then the pages.
PdfBuilder TwentyFivePages(int first = 1) {
  PdfBuilder pdf;
  std::string kids;
  for (int n = first + 2; n < first + 27; ++n) {
    kids += std::to_string(n) + " 0 R ";
    pdf.Add(n, "<< /Type /Page /Parent " + std::to_string(first + 1) + " 0 R >>");
  }
  pdf.Add(first, "<< /Type /Catalog /Pages " + std::to_string(first + 1) + " 0 R >>");
  pdf.Add(first + 1, "<< /Type /Pages /Kids [" + kids + "] /Count 25 >>");
  return pdf;
}

// Files whose tables are sound, or that can be mended, are read whole: nothing in a comment,
// a missing /Root or a long cross-reference dictionary makes them look damaged or empty.
TEST(ReaderApi, ValidAndRepairableFilesAreRead) {
  struct Case {
    const char* name;
    std::function<std::string()> make;
    bool linearized;
  };
  const Case cases[] = {
      {"linearized, with \"% obj\" in the binary comment",
       [] {
         PdfBuilder pdf = TwentyFivePages(2);
         pdf.Add(1, "<< /Linearized 1 /L 5000 /N 25 >>");
         return pdf.Build("/Root 2 0 R", "%PDF-1.5\n% obj\n");
       },
       true},
      {"a trailer without /Root", [] { return TwentyFivePages().Build(""); }, false},
      {"a trailer without /Root and a startxref that points nowhere",
       [] {
         std::string text = TwentyFivePages().Build("");
         const std::size_t keyword = text.rfind("startxref\n") + 10;
         text.replace(keyword, text.find('\n', keyword) - keyword, "7");
         return text;
       },
       false},
      {"a trailer whose /Root is not a catalog, with an older catalog beside the newest",
       [] {
         PdfBuilder pdf = TwentyFivePages();
         pdf.Add(40, "<< /Type /Catalog /Pages 41 0 R >>");
         pdf.Add(41, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
         pdf.Add(50, "<< /Type /Catalog /Pages 2 0 R >>");
         return pdf.Build("/Root 9999 0 R");
       },
       false},
      {"a cross-reference stream dictionary of more than 20 KB",
       [] {
         // /Index names the one subsection after thousands of empty ones; /Root follows it.
         std::string index;
         while (index.size() < 30'000) index += "0 0 ";
         return TwentyFivePages().BuildWithXRefStream("/Index [" + index + "0 29] /Root 1 0 R");
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TiSEDRovudODE reader;
    std::istringstream in(c.make());
    EXPECT_EQ(reader.LoadFromStream(in), 1);
    EXPECT_EQ(reader.LastErrorCode(), pdfLoadOk);
    EXPECT_EQ(reader.PageCount(), 25);
    EXPECT_EQ(reader.SelectedDocument()->LinearizedFlag, c.linearized);
  }
}

}  // namespace
}  // namespace pdfreader
