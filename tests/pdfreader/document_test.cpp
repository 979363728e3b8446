/*
 * Tests TPDFDocument loading. Each test builds PDF text with PdfBuilder, using plain objects,
 * object streams, a cross-reference stream or an appended update section. Load feeds that text to
 * ReadDocument, and the test then checks the header version, object table, page tree, trailer and
 * decode limits. Failure cases expect ReadDocument to return false and leave the file text, object
 * table, page tree and trailer empty. TSeenNumbers is tested on its own as the record of which
 * object numbers the cross reference has already supplied.
 */
#include "pdfreader/pdf_document.h"
#include "pdfreader/pdf_flate.h"

#include "tests/pdfreader/test_support.h"

#include <gtest/gtest.h>

#include <sstream>

namespace pdfreader {
namespace {

using testing_support::ObjectStreamBody;
using testing_support::PdfBuilder;
using testing_support::StreamBody;

// ReadDocument reads from an istream, so the text is wrapped in an istringstream that lives only
// for this call.
bool Load(TPDFDocument& document, const std::string& text) {
  std::istringstream in(text);
  return document.ReadDocument(in);
}

// Catalog 1, pages 2, one page 3.
PdfBuilder OnePage() {
  PdfBuilder pdf;
  pdf.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  pdf.Add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  pdf.Add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>");
  // The builder is returned unbuilt so callers can add or replace objects before Build writes the
  // cross reference and trailer.
  return pdf;
}

// Each case sets FileText directly and calls CheckHeader without a full load. The header must
// start within the first 1024 bytes: 900 leading bytes pass and 1030 fail. A version with a second
// dot is rejected. A later %!PS-Adobe line's PDF- version takes over, so 1.6 followed by 1.2 gives
// 1.2. An unreadable version such as "x" still counts as a valid header, with an empty PDFVersion.
TEST(CheckHeader, FindsTheVersionInTheFirst1024Bytes) {
  const struct {
    std::string start;
    bool valid;
    const char* version;
  } cases[] = {
      {"%PDF-1.4\n", true, "1.4"},
      {std::string(900, 'x') + "%PDF-1.7\n", true, "1.7"},
      {std::string(1030, 'x') + "%PDF-1.7\n", false, ""},
      {"%PDF-1.4.1\n", false, ""},
      {"%PDF-1.4\n" + std::string(1200, ' ') + "1 0 obj", true, "1.4"},
      {"%PDF-x\n", true, ""},
      {"%!PS-Adobe-3.0 PDF-1.3\n", true, "1.3"},
      {"%PDF-1.6 %!PS-Adobe-3.0 PDF-1.2\n", true, "1.2"},
      {"%PDF-", false, ""},
      {"no header\n", false, ""},
      {"", false, ""},
  };
  for (const auto& c : cases) {
    TPDFDocument document;
    document.FileText = c.start;
    EXPECT_EQ(document.CheckHeader(), c.valid) << c.start.substr(0, 40);
    // PDFVersion is checked only for valid headers; a failed check makes no promise about it.
    if (c.valid) {
      EXPECT_EQ(document.PDFVersion, c.version);
    }
  }
}

// A successful load of this unencrypted file also sets the current page to 1 and AcceptedPassword
// to "!".
TEST(ReadDocument, LoadsAndCountsPages) {
  TPDFDocument document;
  ASSERT_TRUE(Load(document, OnePage().Build("/Root 1 0 R")));
  EXPECT_EQ(document.PDFVersion, "1.4");
  EXPECT_EQ(document.PageTree->PageTreeCount(), 1);
  EXPECT_EQ(document.PageTree->CurrentPage(), 1);
  EXPECT_EQ(document.AcceptedPassword, "!");
  ASSERT_NE(document.Trailer, nullptr);
  EXPECT_EQ(document.Trailer->GetInteger("Size", 0), 5);  // one more for page 1's new content stream
}

// Each text fails at a different stage. The cases are: empty input; a header with no cross
// reference; a good file whose 9-byte "%PDF-1.4\n" is replaced by other text; and a trailer that
// is an array. After any failure the document must look freshly constructed, with PageTree and
// Trailer still non-null but empty.
TEST(ReadDocument, FailuresLeaveTheDocumentEmpty) {
  const std::string good = OnePage().Build("/Root 1 0 R");
  const std::string failures[] = {
      "",
      "%PDF-1.4\nno cross reference at all\n",
      "not a pdf\n" + good.substr(9),
      // No trailer dictionary and no object to make one from.
      "%PDF-1.4\nxref\n0 1\n0000000000 65535 f \ntrailer\n[1 2]\nstartxref\n9\n%%EOF",
  };
  for (const std::string& text : failures) {
    TPDFDocument document;
    EXPECT_FALSE(Load(document, text)) << text.substr(0, 30);
    EXPECT_TRUE(document.FileText.empty());
    EXPECT_TRUE(document.ObjectTable.empty());
    EXPECT_EQ(document.PageTree->Root(), nullptr);
    EXPECT_EQ(document.PageTree->PageTreeCount(), 0);
    EXPECT_EQ(document.Trailer->EntryCount(), 0);
  }
}

// Object 1 loses /Type /Catalog and Build gets an empty trailer, so no root is found, yet the load
// succeeds. A new catalog becomes object 4, right after objects 1 to 3, and GetRootDict returns
// it. With no /Pages reachable from it, the page tree stays empty.
TEST(ReadDocument, WithoutRootGainsAnEmptyCatalog) {
  // Neither a /Root nor a catalog to take in its place.
  PdfBuilder pdf = OnePage();
  pdf.Add(1, "<< /Pages 2 0 R >>");
  TPDFDocument document;
  ASSERT_TRUE(Load(document, pdf.Build("")));
  EXPECT_EQ(document.PageTree->PageTreeCount(), 0);
  EXPECT_EQ(document.ObjectTable.size(), 4u);
  EXPECT_EQ(document.ObjectTable.back()->ObjectNumber, 4);
  EXPECT_EQ(document.ObjectTable.back()->Object, document.GetRootDict());
}

TEST(ReadDocument, LinearizationProbe) {
  // The second form checks that the probe accepts several spaces between the object number and the
  // generation.
  for (const std::string definition : {"4 0 obj", "4   0 obj"}) {
    // The linearization dictionary is the first object, right after the header.
    PdfBuilder pdf;
    pdf.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.Add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.Add(3, "<< /Type /Page /Parent 2 0 R >>");
    // The second Build argument replaces the default header, so object 4 is written first, at
    // offset 9, right after the 9-byte header line.
    std::string file = pdf.Build("/Root 1 0 R", "%PDF-1.4\n" + definition + "\n<< /Linearized 1 /L 1000 >>\nendobj\n");
    // Give object 4 its table entry: its definition starts at offset 9.
    const std::size_t xref = file.rfind("xref\n0 4\n");
    ASSERT_NE(xref, std::string::npos);
    // The builder writes a section "0 4" covering entries 0 to 3. Widening it to five and
    // inserting one entry before the trailer lists object 4 at offset 9.
    file.replace(xref, 9, "xref\n0 5\n");
    file.insert(file.find("trailer", xref), "0000000009 00000 n \n");
    TPDFDocument document;
    ASSERT_TRUE(Load(document, file)) << definition;
    EXPECT_TRUE(document.LinearizedFlag);
    // After the probe, object 4 is in the table, but its dictionary reads back with no entries.
    auto* dict = As<TPDFDictionary>(document.FindIndObj(4, 0)->GetIndObject());
    ASSERT_NE(dict, nullptr);
    EXPECT_EQ(dict->EntryCount(), 0);
  }
  // "/Linearized" near the start but no such object in the table: the load fails.
  TPDFDocument missing;
  // The header comment holds /Linearized and a following "7 0 obj", but object 7 has no
  // cross-reference entry.
  EXPECT_FALSE(Load(missing, OnePage().Build("/Root 1 0 R", "%PDF-1.4\n%/Linearized\n7 0 obj\n")));
  // Without " obj" near the start the probe has no number pair and ends quietly.
  TPDFDocument noPair;
  // The 1100 spaces push everything after the marker beyond the probe's reach.
  EXPECT_TRUE(Load(noPair, OnePage().Build("/Root 1 0 R", "%PDF-1.4\n%/Linearized" + std::string(1100, ' ') + "\n")));
  EXPECT_FALSE(noPair.LinearizedFlag);
}

// Object 5 as a base file plus an update section that redefines it.
std::string WithUpdate(const std::string& base, const std::string& updateLines, const std::string& body5) {
  // The 10 bytes skipped are "startxref\n". The digits after them are the base file's
  // cross-reference offset, reused as /Prev so the new section chains back to the base.
  const std::size_t baseXref = base.rfind("startxref");
  const std::string prev = base.substr(baseXref + 10, base.find('\n', baseXref + 10) - baseXref - 10);
  std::string text = base;
  const std::size_t objectAt = text.size();
  text += "5 1 obj\n" + body5 + "\nendobj\n";
  const std::size_t xref = text.size();
  std::string lines = updateLines;
  const std::string offset = std::to_string(objectAt);
  const std::size_t mark = lines.find("OFFSET");
  // OFFSET becomes the new object's byte offset, zero-padded to the 10 digits of a cross-reference
  // entry; offset 412, for example, becomes 0000000412. Lines without the mark, such as a free
  // entry, are used as given.
  if (mark != std::string::npos) lines.replace(mark, 6, std::string(10 - offset.size(), '0') + offset);
  // The update section covers only object 5, and its startxref points at its own xref keyword.
  text += "xref\n5 1\n" + lines + "trailer\n<< /Size 6 /Root 1 0 R /Prev " + prev + " >>\nstartxref\n" +
          std::to_string(xref) + "\n%%EOF\n";
  return text;
}

// The updated entry gives object 5 generation 1, so only FindIndObj(5, 1) succeeds, and it yields
// the new string. When the update marks 5 as free instead, the base file's in-use entry with
// generation 0 is kept and the old string still loads.
TEST(ObjectTable, NewestEntryWinsButFreeEntriesDoNot) {
  PdfBuilder pdf = OnePage();
  pdf.Add(5, "(old)");
  const std::string base = pdf.Build("/Root 1 0 R");
  TPDFDocument newer;
  ASSERT_TRUE(Load(newer, WithUpdate(base, "OFFSET 00001 n \n", "(new)")));
  ASSERT_NE(newer.FindIndObj(5, 1), nullptr);
  EXPECT_EQ(newer.FindIndObj(5, 0), nullptr);
  EXPECT_EQ(As<TPDFString>(newer.FindIndObj(5, 1)->GetIndObject())->GetString(), "new");
  TPDFDocument freed;
  ASSERT_TRUE(Load(freed, WithUpdate(base, "0000000000 00001 f \n", "(new)")));
  ASSERT_NE(freed.FindIndObj(5, 0), nullptr);
  EXPECT_EQ(As<TPDFString>(freed.FindIndObj(5, 0)->GetIndObject())->GetString(), "old");
}

TEST(ObjectTable, VerifiesEachDefinition) {
  PdfBuilder pdf = OnePage();
  pdf.Add(5, "(five)");
  pdf.Add(9, "(nine)");
  std::string text = pdf.Build("/Root 1 0 R");
  // Point 5's entry a few bytes early (at "endobj" and white space before it): still found.
  const std::size_t five = pdf.Offsets().at(5);
  const std::string entry5 = std::string(10 - std::to_string(five).size(), '0') + std::to_string(five);
  const std::string early = std::to_string(five - 8);
  // Only the 10 offset digits of object 5's in-use entry are replaced; its generation and type
  // letter stay.
  text.replace(text.find(entry5 + " 00000 n"), 10, std::string(10 - early.size(), '0') + early);
  // Object 9 written with an upper-case keyword is dropped.
  text.replace(pdf.Offsets().at(9), 7, "9 0 OBJ");
  TPDFDocument document;
  ASSERT_TRUE(Load(document, text));
  ASSERT_NE(document.FindIndObj(5, 0), nullptr);
  // Start keeps the offset taken from the table entry, not the place where the definition was
  // found.
  EXPECT_EQ(document.FindIndObj(5, 0)->Start, static_cast<std::int32_t>(five - 8));
  EXPECT_EQ(As<TPDFString>(document.FindIndObj(5, 0)->GetIndObject())->GetString(), "five");
  EXPECT_EQ(document.FindIndObj(9, 0), nullptr);
}

// Each case puts a stream body in object 5. The accepted line ends after the stream keyword are
// CRLF, LF, a lone CR and spaces before LF. A tab, no line break or a non-numeric /Length leave
// object 5 a plain dictionary.
TEST(ObjectTable, StreamDataAfterTheKeyword) {
  const struct {
    std::string body;
    const char* data;  // nullptr: a dictionary without data
  } cases[] = {
      {"<< /Length 3 >>\nstream\r\nabc\r\nendstream", "abc"},
      {"<< /Length 3 >>\nstream\nabc\nendstream", "abc"},
      {"<< /Length 3 >>\nstream\rabc\rendstream", "abc"},
      {"<< /Length 3 >>\nstream  \nabc\nendstream", "abc"},
      {"<< /Length 3 >>\nstream\tabc\nendstream", nullptr},
      {"<< /Length 7 0 R >>\nstream\nabc\nendstream", "abc"},
      {"<< /Length /Three >>\nstream\nabc\nendstream", nullptr},
      {"<< /Length 3 >>\nstreamabc\nendstream", nullptr},
      {"<< /Length 100 >>\nstream\nabc\nendstream", "abc\nendstream\nendobj\n"},
  };
  for (const auto& c : cases) {
    PdfBuilder pdf = OnePage();
    pdf.Add(5, c.body);
    // Object 7 is the target of the "7 0 R" /Length case.
    pdf.Add(7, "3");
    TPDFDocument document;
    ASSERT_TRUE(Load(document, pdf.Build("/Root 1 0 R")));
    TPDFObject* object = document.FindIndObj(5, 0)->GetIndObject();
    if (c.data == nullptr) {
      EXPECT_NE(As<TPDFDictionary>(object), nullptr) << c.body;
      continue;
    }
    auto* stream = As<TPDFStream>(object);
    ASSERT_NE(stream, nullptr) << c.body;
    // A too-long /Length runs to the end of the object's text (up to the next object).
    EXPECT_EQ(stream->GetData().substr(0, std::string(c.data).size()), c.data) << c.body;
    // /Length reads back as the size of the data actually kept, even when it was a reference or
    // too large.
    EXPECT_EQ(stream->Dictionary()->GetInteger("Length", -1), static_cast<std::int64_t>(stream->GetData().size()));
    EXPECT_TRUE(stream->Indirect());
    EXPECT_EQ(stream->ObjectNumber(), 5);
  }
}

// With 5000 streams whose /Length each refers to the next, loading must still succeed and object
// 10 must still be readable.
TEST(ObjectTable, LengthReferenceChainsAreBounded) {
  // Each stream's /Length names the next stream, thousands deep.
  PdfBuilder pdf = OnePage();
  const int depth = 5000;
  for (int n = 10; n < 10 + depth; ++n)
    pdf.Add(n, "<< /Length " + std::to_string(n + 1) + " 0 R >>\nstream\nab\nendstream");
  pdf.Add(10 + depth, "2");
  TPDFDocument document;
  ASSERT_TRUE(Load(document, pdf.Build("/Root 1 0 R")));
  EXPECT_NE(document.FindIndObj(10, 0)->GetIndObject(), nullptr);
}

TEST(ObjectTable, AddIndObjNumbersAfterTheHighest) {
  PdfBuilder pdf = OnePage();
  pdf.Add(12, "null");
  TPDFDocument document;
  ASSERT_TRUE(Load(document, pdf.Build("/Root 1 0 R")));
  const TPDFIndObj* added = document.AddIndObj(document.Store->NewNull());
  // The entry just before the added one is the highest numbered object, so the expected number is
  // derived from it rather than fixed.
  const std::int32_t expected = document.ObjectTable[document.ObjectTable.size() - 2]->ObjectNumber + 1;
  EXPECT_EQ(added->ObjectNumber, expected);  // 13, or 14 after page 1's content stream took 13
  EXPECT_EQ(added->Generation, 0);
  EXPECT_EQ(document.Trailer->GetInteger("Size", 0), expected + 1);
}

// Objects 1 to 4 are stored in object stream 10 at indexes 0 to 3 and are reached through a
// cross-reference stream. Entries 5, 6 and 7 point at bad places, and each must load as a null
// object without failing the load.
TEST(ObjectStreams, ObjectsComeFromTheirContainer) {
  PdfBuilder pdf;
  pdf.Add(10, ObjectStreamBody(1, {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                   "<< /Type /Page /Parent 2 0 R >>", "(in stream)"}));
  for (int n = 1; n <= 4; ++n) pdf.AddCompressed(n, 10, n - 1);
  pdf.AddCompressed(5, 10, 4);  // index not below /N
  pdf.AddCompressed(6, 99, 0);  // no such container
  pdf.AddCompressed(7, 4, 0);   // container is not an object stream
  TPDFDocument document;
  ASSERT_TRUE(Load(document, pdf.BuildWithXRefStream("/Root 1 0 R")));
  EXPECT_EQ(document.PageTree->PageTreeCount(), 1);
  EXPECT_EQ(As<TPDFString>(document.FindIndObj(4, 0)->GetIndObject())->GetString(), "in stream");
  for (int n : {5, 6, 7}) EXPECT_NE(As<TPDFNull>(document.FindIndObj(n, 0)->GetIndObject()), nullptr) << n;
}

// Each body breaks the object stream header in one way: too few number pairs, a /First of 0 or
// past the data, an offset outside the data, an enormous /N, or a pair naming another object.
// Object 1 then loads as null, so no catalog is found and the page tree is empty, yet ReadDocument
// still succeeds.
TEST(ObjectStreams, BadHeadersGiveNullObjects) {
  const std::string bodies[] = {
      StreamBody("/Type /ObjStm /N 2 /First 4", "1 0 (only one pair)"),
      StreamBody("/Type /ObjStm /N 1 /First 0", "1 0 (x)"),
      StreamBody("/Type /ObjStm /N 1 /First 6", "1 999 (offset past the data)"),
      StreamBody("/Type /ObjStm /N 1 /First 6", "1 -50 (negative offset)"),
      StreamBody("/Type /ObjStm /N 1 /First 99999999", "1 0 (first past the data)"),
      StreamBody("/Type /ObjStm /N 2147483647 /First 4", "1 0 (huge N)"),
      StreamBody("/Type /ObjStm /N 1 /First 4", "2 0 (wrong number)"),
  };
  for (const std::string& body : bodies) {
    PdfBuilder pdf;
    pdf.Add(10, body);
    pdf.AddCompressed(1, 10, 0);
    TPDFDocument document;
    ASSERT_TRUE(Load(document, pdf.BuildWithXRefStream("/Root 1 0 R"))) << body;
    EXPECT_NE(As<TPDFNull>(document.FindIndObj(1, 0)->GetIndObject()), nullptr) << body;
    EXPECT_EQ(document.PageTree->PageTreeCount(), 0);
  }
}

TEST(ObjectStreams, EachContainerIsDecodedOnce) {
  // Decoding is allowed three times the container's size in all: fetching every object must
  // not decode the container again for each of them.
  std::vector<std::string> objects;
  for (int i = 0; i < 2000; ++i) objects.push_back("(object " + std::to_string(i) + ")");
  std::string body = ObjectStreamBody(1, objects);
  // The raw object stream data lies between "stream\n" (7 bytes) and the last "\nendstream". It is
  // deflated and paired with the original dictionary text, without "<<" and everything from
  // /Length on, so StreamBody can write a fresh length.
  const std::size_t dataStart = body.find("stream\n") + 7;
  const std::string data = body.substr(dataStart, body.rfind("\nendstream") - dataStart);
  const std::string packed = DeflateText(data, TCompressionLevel::Default);
  const std::string dict = body.substr(2, body.find("/Length") - 2);
  PdfBuilder pdf;
  pdf.Add(5000, StreamBody(dict + " /Filter /FlateDecode", packed));
  for (int i = 0; i < 2000; ++i) pdf.AddCompressed(1 + i, 5000, i);
  TPDFLimits limits;
  // The budget is three times the decoded size: enough for one decode of the container, far short
  // of one decode per object.
  limits.MaxDecodedTotal = data.size() * 3;
  TPDFDocument document(limits);
  // No /Root is given; only the objects themselves are checked.
  ASSERT_TRUE(Load(document, pdf.BuildWithXRefStream("")));
  for (int i = 0; i < 2000; ++i) {
    const auto* string = As<TPDFString>(document.FindIndObj(1 + i, 0)->GetIndObject());
    ASSERT_NE(string, nullptr) << i;
    EXPECT_EQ(string->GetString(), "object " + std::to_string(i));
  }
}

// The numbers taken from the cross reference: the first entry of a number is the one kept, a
// number beyond the file's bound is always taken (its records are thinned afterwards), and a
// reset forgets what an earlier read saw.
TEST(SeenNumbers, FirstEntryOfANumberWinsWithinTheBound) {
  struct Step {
    std::int32_t number;
    bool taken;
  };
  // With a bound of 100, numbers 0 to 99 are taken once each. The steps show that 100, -1 and the
  // largest int32 are taken on every call.
  TSeenNumbers seen;
  seen.Reset(100);
  const Step steps[] = {
      {5, true},   {5, false}, {0, true},  {0, false},         {99, true}, {99, false}, {100, true},
      {100, true}, {-1, true}, {-1, true}, {2147483647, true}, {6, true},  {5, false},
  };
  for (const Step& step : steps) EXPECT_EQ(seen.Add(step.number), step.taken) << step.number;
  seen.Reset(100);
  EXPECT_TRUE(seen.Add(5));
  seen.Release();
  // After Release, a number below the old bound is taken again on every call.
  EXPECT_TRUE(seen.Add(5));
  EXPECT_TRUE(seen.Add(5));
}

}  // namespace
}  // namespace pdfreader
