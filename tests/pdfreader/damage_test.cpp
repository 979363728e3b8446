// Damage that common readers read through: the object table is made again from the file.

#include "pdfreader/pdf_flate.h"
#include "pdfreader/pdf_reader_api.h"

#include "tests/pdfreader/test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

namespace pdfreader {
namespace {

using namespace testing_support;

constexpr int kPages = 25;

// Each page has a content stream whose data looks like object definitions and a trailer, so
// that a reader scanning the file must pass over stream data.
void AddPages(PdfBuilder& pdf) {
  std::string kids;
  for (int i = 0; i < kPages; ++i) kids += std::to_string(3 + 2 * i) + " 0 R ";
  pdf.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  pdf.Add(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(kPages) + " >>");
  for (int i = 0; i < kPages; ++i) {
    pdf.Add(3 + 2 * i,
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " + std::to_string(4 + 2 * i) + " 0 R >>");
    pdf.Add(4 + 2 * i, StreamBody("", "% 1 0 obj << /Type /Catalog >> trailer << /Root 1 0 R >>\nBT (page " +
                                          std::to_string(i + 1) + ") Tj ET"));
  }
}

std::string Sound() {
  PdfBuilder pdf;
  AddPages(pdf);
  return pdf.Build("/Root 1 0 R");
}

// The catalog, the page tree and the pages in one object stream, with a cross-reference stream.
std::string SoundWithObjectStreams() {
  PdfBuilder plain;
  AddPages(plain);
  const std::string text = plain.Build("/Root 1 0 R");
  // Take the object bodies back out of the plain file: catalog, page tree and pages compressed.
  std::vector<std::string> compressed;
  PdfBuilder pdf;
  const int container = 100;
  std::vector<std::string> bodies;
  for (int n = 1; n < 3 + 2 * kPages; ++n) {
    const std::size_t start = text.find(" 0 obj\n", plain.Offsets().at(n)) + 7;
    const std::string body = text.substr(start, text.find("\nendobj\n", start) - start);
    if (n <= 2 || n % 2 == 1) {
      pdf.AddCompressed(n, container, static_cast<int>(bodies.size()));
      bodies.push_back(body);
    } else {
      pdf.Add(n, body);
    }
  }
  // The compressed objects are numbered 1, 2, 3, 5, 7...: the header names each.
  std::string header;
  std::string data;
  int index = 0;
  for (int n = 1; n < 3 + 2 * kPages; ++n) {
    if (!(n <= 2 || n % 2 == 1)) continue;
    header += std::to_string(n) + " " + std::to_string(data.size()) + " ";
    data += bodies[static_cast<std::size_t>(index++)] + "\n";
  }
  pdf.Add(container,
          StreamBody("/Type /ObjStm /N " + std::to_string(index) + " /First " + std::to_string(header.size()),
                     header + data));
  return pdf.BuildWithXRefStream("/Root 1 0 R");
}

std::string ReplaceStartXRef(std::string text, const std::string& by) {
  const std::size_t keyword = text.rfind("startxref\n") + 10;
  text.replace(keyword, text.find('\n', keyword) - keyword, by);
  return text;
}

// Every offset of the table moved by a few bytes, so none meets its object.
std::string ShiftOffsets(std::string text) {
  std::size_t p = text.find("xref\n0 ");
  for (p = text.find(" 00000 n", p); p != std::string::npos; p = text.find(" 00000 n", p + 8)) {
    const std::int64_t offset = std::stoll(text.substr(p - 10, 10)) + 3;
    char digits[24];
    std::snprintf(digits, sizeof digits, "%010lld", static_cast<long long>(offset));
    text.replace(p - 10, 10, digits);
  }
  return text;
}

std::string PrevToItself(std::string text) {
  const std::size_t xref = text.rfind("xref\n0 ");
  const std::size_t trailer = text.find("<<", text.rfind("trailer"));
  text.insert(trailer + 2, " /Prev " + std::to_string(xref) + " ");
  return text;
}

TEST(DamagedFiles, CountEveryPage) {
  const std::string sound = Sound();
  const std::string streams = SoundWithObjectStreams();
  const std::size_t xref = sound.rfind("xref\n0 ");
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"sound", sound},
      {"sound with object streams", streams},
      {"startxref is not a number", ReplaceStartXRef(sound, "none")},
      {"startxref points nowhere", ReplaceStartXRef(sound, "123")},
      {"startxref past the end", ReplaceStartXRef(sound, "99999999")},
      {"startxref missing", sound.substr(0, sound.rfind("startxref")) + "%%EOF\n"},
      {"offsets miss their objects", ShiftOffsets(sound)},
      {"/Prev points at its own section", PrevToItself(sound)},
      {"more than 1024 bytes after %%EOF", sound + std::string(2000, 'x') + "\n"},
      {"junk after %%EOF without a line end", sound + std::string(5000, '\0')},
      {"header after junk, offsets from the header", std::string(300, '#') + "\n" + sound},
      {"header near the end of the first 1024 bytes", std::string(1000, ' ') + sound},
      {"trailer is not a dictionary", sound.substr(0, sound.find("<<", sound.rfind("trailer"))) + "[1 2]\nstartxref\n" +
                                          std::to_string(xref) + "\n%%EOF\n"},
      {"no cross reference at all", sound.substr(0, xref)},
      {"object streams, startxref damaged", ReplaceStartXRef(streams, "7")},
      {"object streams, no cross reference", streams.substr(0, streams.rfind("obj\n<< /Type /XRef"))},
      {"object streams, header after junk", std::string(300, '#') + "\n" + streams},
  };
  for (const auto& c : cases) {
    TiSEDRovudODE reader;
    std::istringstream in(c.text);
    EXPECT_EQ(reader.LoadFromStream(in), 1) << c.name;
    EXPECT_EQ(reader.LastErrorCode(), pdfLoadOk) << c.name;
    EXPECT_EQ(reader.PageCount(), kPages) << c.name;
    EXPECT_EQ(reader.SelectPage(kPages), 1) << c.name;
  }
}

TEST(DamagedFiles, NewestDefinitionWinsWhenTheFileIsRead) {
  // An update appended without a cross reference: reading the file takes the later catalog.
  std::string text = Sound();
  text +=
      "1 0 obj\n<< /Type /Catalog /Pages 60 0 R >>\nendobj\n"
      "60 0 obj\n<< /Type /Pages /Kids [3 0 R] /Count 1 >>\nendobj\n";
  text = ReplaceStartXRef(text, "0");
  TiSEDRovudODE reader;
  std::istringstream in(text);
  ASSERT_EQ(reader.LoadFromStream(in), 1);
  EXPECT_EQ(reader.PageCount(), 1);
}

// The table line of object n set to line (20 bytes with its line end).
std::string WithEntry(std::string text, const PdfBuilder& pdf, int n, const std::string& line) {
  char old[32];
  std::snprintf(old, sizeof old, "%010zu 00000 n \n", pdf.Offsets().at(n));
  text.replace(text.rfind(old), 20, line);
  return text;
}

std::string EntryAt(std::size_t offset) {
  char line[32];
  std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
  return line;
}

TEST(DamagedFiles, EntriesThatMissTheirObjectsGiveTheResultOfTheWholeTableChecked) {
  // Entries are checked when their objects are used; each case has an entry that misses where
  // no object is used, yet it changes what the whole table checked and mended gives.
  PdfBuilder pdf;
  pdf.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  pdf.Add(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
  pdf.Add(3, "<< /Type /Page /Parent 2 0 R >>");
  pdf.Add(4, "<< /Type /Page /Parent 2 0 R >>");
  pdf.Add(5, "(filler)");
  pdf.Add(6, "(unused)");
  const std::string sound = pdf.Build("/Root 1 0 R");
  const std::size_t countKey = sound.find("/Count", pdf.Offsets().at(2));
  const std::string nowhere = EntryAt(sound.size() + 1000);
  // A page tree that claims as many pages as the table has entries, one of which names an
  // object the file does not hold.
  PdfBuilder claims = pdf;
  claims.Add(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 6 >>");
  std::string claiming = claims.Build("/Root 1 0 R");
  claiming.replace(claims.Offsets().at(6), 7, "% 0 obj");
  const struct {
    const char* name;
    std::string text;
    int pages;
  } cases[] = {
      {"sound", sound, 2},
      // Dropped, it no longer cuts the page tree's text short.
      {"an entry pointing into the page tree's text", WithEntry(sound, pdf, 6, EntryAt(countKey)), 2},
      // Dropped, it leaves fewer objects than the claimed pages: the pages are counted.
      {"an entry past the end under a /Count as large as the table", WithEntry(claiming, claims, 6, nowhere), 2},
      // The mended table takes the page tree from the file.
      {"the page tree without an entry, another entry past the end",
       WithEntry(WithEntry(sound, pdf, 2, "0000000000 65535 f \n"), pdf, 5, nowhere), 2},
  };
  for (const auto& c : cases) {
    TiSEDRovudODE reader;
    std::istringstream in(c.text);
    EXPECT_EQ(reader.LoadFromStream(in), 1) << c.name;
    EXPECT_EQ(reader.PageCount(), c.pages) << c.name;
    EXPECT_EQ(reader.SelectPage(c.pages), 1) << c.name;
  }
}

// A cross-reference stream whose /Size is smaller than the entries it lists is read as /Size
// says. Where that loses the pages, the file is told as damaged, not as one without pages; where
// the pages are still found, it loads as before.
TEST(DamagedFiles, ASizeShortOfItsEntriesThatLosesThePagesIsDamage) {
  PdfBuilder pdf;
  pdf.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  pdf.AddCompressed(2, 10, 0);
  pdf.AddCompressed(3, 10, 1);
  pdf.Add(10, ObjectStreamBody(2, {"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                   "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] >>"}));
  // Entries 0 to 11, the cross-reference stream itself being object 11.
  const std::string sound = pdf.BuildWithXRefStream("/Root 1 0 R");
  const std::string indexed = pdf.BuildWithXRefStream("/Root 1 0 R /Index [0 12]");
  // The same length, so that every offset stays right.
  auto withSize = [](std::string text, const char* size) {
    text.replace(text.find("/Size 12"), 8, size);
    return text;
  };
  const struct {
    const char* name;
    std::string text;
    std::int32_t error;
    int pages;
  } cases[] = {
      {"every entry within /Size", sound, pdfLoadOk, 1},
      {"only the stream's own entry past /Size", withSize(sound, "/Size 11"), pdfLoadOk, 1},
      {"/Index names the entries past /Size", withSize(indexed, "/Size 2 "), pdfLoadOk, 1},
      {"the object stream past /Size", withSize(sound, "/Size 10"), pdfLoadDamaged, 1},
      {"the page tree past /Size", withSize(sound, "/Size 2 "), pdfLoadDamaged, 1},
      {"the catalog past /Size too", withSize(sound, "/Size 1 "), pdfLoadDamaged, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TiSEDRovudODE reader;
    std::istringstream in(c.text);
    EXPECT_EQ(reader.LoadFromStream(in), c.error == pdfLoadOk ? 1 : 0);
    EXPECT_EQ(reader.LastErrorCode(), c.error);
    EXPECT_EQ(reader.PageCount(), c.pages);
  }
}

TEST(DamagedFiles, ALoadStartedAgainHasItsWholeDecodingBudget) {
  // The catalog, page tree and page in a compressed object stream; the page's contents are a
  // plain object whose entry misses it, found once the stream was decoded, so the load starts
  // again and decodes the stream again. The budget holds one decoding of it, not two.
  // The filler comes first, so that a decoding cut short loses the page tree.
  std::string body = ObjectStreamBody(
      1, {"(" + std::string(100000, 'x') + ")", "<< /Type /Catalog /Pages 3 0 R >>",
          "<< /Type /Pages /Kids [4 0 R] /Count 1 >>", "<< /Type /Page /Parent 3 0 R /Contents 20 0 R >>"});
  const std::size_t dataStart = body.find("stream\n") + 7;
  const std::string data = body.substr(dataStart, body.rfind("\nendstream") - dataStart);
  const std::string dict = body.substr(2, body.find("/Length") - 2);
  PdfBuilder pdf;
  pdf.Add(10, StreamBody(dict + " /Filter /FlateDecode", DeflateText(data, TCompressionLevel::Default)));
  for (int n = 1; n <= 4; ++n) pdf.AddCompressed(n, 10, n - 1);
  pdf.Add(15, "(an object that holds, so that the stream's text ends there)");
  pdf.Add(20, "(contents)");
  std::string text = pdf.BuildWithXRefStream("/Root 2 0 R");
  text.replace(pdf.Offsets().at(20), 8, "21 0 obj");
  TPDFLimits limits;
  limits.MaxDecodedTotal = data.size() * 3 / 2;
  TiSEDRovudODE reader(limits);
  std::istringstream in(text);
  ASSERT_EQ(reader.LoadFromStream(in), 1);
  EXPECT_EQ(reader.PageCount(), 1);
}

}  // namespace
}  // namespace pdfreader
