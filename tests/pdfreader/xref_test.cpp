#include "pdfreader/pdf_flate.h"
#include "pdfreader/pdf_xref.h"

#include <gtest/gtest.h>

#include <vector>

namespace pdfreader {
namespace {

// Reads a file text and records every callback in order.
struct XRefRun {
  explicit XRefRun(std::string text)
      : Text(std::move(text)), Stream(Text), Reader(Stream, std::make_shared<TPDFBudget>()) {
    Reader.OnXRefEntry = [this](std::int32_t n, std::int64_t a, std::int32_t b, char type) {
      Events.push_back("e" + std::to_string(n) + ":" + std::to_string(a) + "," + std::to_string(b) + type);
    };
    Reader.OnTrailer = [this](const std::string& trailer) {
      Events.push_back("t");
      Trailers.push_back(trailer);
    };
    Reader.OnXRefSection = [this](std::int64_t offset) {
      Events.push_back("s" + std::to_string(offset));
      return 0;
    };
  }
  bool Read() { return Reader.ReadXRefSection(Reader.FindStartXRef()); }
  std::string Joined() const {
    std::string out;
    for (const auto& e : Events) out += (out.empty() ? "" : " ") + e;
    return out;
  }
  std::string Text;
  TXRStringStream Stream;
  TPDFXRefReader Reader;
  std::vector<std::string> Events;
  std::vector<std::string> Trailers;
};

std::string Pad(std::size_t n) { return std::string(n, ' '); }

TEST(FindStartXRef, TakesTheDigitsBeforeTheLastEOF) {
  const struct {
    std::string tail;
    std::int64_t offset;
  } cases[] = {
      {"startxref\n1234\n%%EOF\n", 1234},
      {"startxref\n99\n%%EOF\nstartxref\n1234\n%%EOF", 1234},
      {"startxref\n1234 junk\n%%EOF\n", 0},
      {"startxref\n  777  ", 777},
      {"startxref\n", 0},
      {"nothing here", 0},
      {"%%EOF", 0},
      {"startxref 99999999999\n%%EOF", 99999999999},  // files past 4 GiB have such offsets
      {"startxref 99999999999999999999\n%%EOF", 0},
  };
  for (const auto& c : cases) {
    XRefRun run(Pad(3000) + c.tail);
    EXPECT_EQ(run.Reader.FindStartXRef(), c.offset) << c.tail;
  }
  // Only the last 1024 bytes are searched.
  XRefRun far("startxref\n55\n%%EOF" + Pad(2000));
  EXPECT_EQ(far.Reader.FindStartXRef(), 0);
}

std::string Table(const std::string& lineEnd, const std::string& trailer) {
  return "xref\n0 3\n0000000000 65535 f" + lineEnd + "0000000017 00000 n" + lineEnd + "0000000081 00002 n" + lineEnd +
         "trailer\n" + trailer + "\n";
}

TEST(XRefTable, ReadsBothLineLengths) {
  for (const std::string lineEnd : {"\r\n", " \n", "\n", "\r", "\n\n"}) {
    XRefRun run(Table(lineEnd, "<< /Size 3 >>"));
    EXPECT_TRUE(run.Reader.ReadXRefSection(0));
    EXPECT_EQ(run.Joined(), "e0:0,65535f e1:17,0n e2:81,2n t s0");
  }
}

TEST(XRefTable, FindsTheKeywordNearTheOffset) {
  const std::string table = Table("\r\n", "<< /Size 3 >>");
  for (int shift : {0, 5, 10}) {
    XRefRun run(Pad(100) + table);
    EXPECT_TRUE(run.Reader.ReadXRefSection(100 + shift)) << shift;
  }
  XRefRun before(Pad(1000) + table);
  EXPECT_TRUE(before.Reader.ReadXRefSection(0));
  XRefRun tooFar(Pad(100) + table);
  EXPECT_FALSE(tooFar.Reader.ReadXRefSection(111));
  // A "startxref" earlier in the window hides the table's keyword.
  XRefRun hidden("startxref\n" + table);
  EXPECT_FALSE(hidden.Reader.ReadXRefSection(0));
}

TEST(XRefTable, SubsectionsAndTrailers) {
  XRefRun empty("xref\n0 0\ntrailer\n<< /Size 1 >>\n");
  EXPECT_TRUE(empty.Reader.ReadXRefSection(0));
  EXPECT_EQ(empty.Joined(), "t s0");
  XRefRun two("xref\n0 1\n0000000000 65535 f \n4 1\n0000000020 00000 n \ntrailer\n<</Size 5>>");
  EXPECT_TRUE(two.Reader.ReadXRefSection(0));
  EXPECT_EQ(two.Joined(), "e0:0,65535f e4:20,0n t s0");
  // Without "trailer" the next subsection header runs out of text: an error.
  XRefRun noTrailer("xref\n0 1\n0000000000 65535 f \n");
  EXPECT_THROW(noTrailer.Reader.ReadXRefSection(0), EPDFError);
  EXPECT_EQ(noTrailer.Joined(), "e0:0,65535f");
  XRefRun noDictionary("xref\n0 1\n0000000000 65535 f \ntrailer\n");
  EXPECT_FALSE(noDictionary.Reader.ReadXRefSection(0));
  XRefRun notADictionary("xref\n0 0\ntrailer\n>> [1] <<");
  EXPECT_FALSE(notADictionary.Reader.ReadXRefSection(0));
  // A count far beyond the lines present reports only the lines that are there.
  XRefRun huge("xref\n0 2000000000\n0000000000 65535 f \n0000000020 00000 n \ntrailer\n<</Size 2>>");
  EXPECT_TRUE(huge.Reader.ReadXRefSection(0));
  EXPECT_EQ(huge.Joined(), "e0:0,65535f e1:20,0n t s0");
}

TEST(XRefTable, CutOffHeaderIsAnError) {
  XRefRun run("xref\n0");
  EXPECT_THROW(run.Reader.ReadXRefSection(0), EPDFError);
}

TEST(XRefTable, PrevChainOrder) {
  // C at 0, B at 200 (/Prev 0), A at 400 (/Prev 200): newest first, sections on the way back.
  std::string text = "xref\n1 1\n0000000001 00000 n \ntrailer\n<</Size 2>>";
  text += Pad(200 - text.size()) + "xref\n2 1\n0000000002 00000 n \ntrailer\n<</Size 3 /Prev 0>>";
  text += Pad(400 - text.size()) + "xref\n3 1\n0000000003 00000 n \ntrailer\n<</Size 4 /Prev 200>>";
  XRefRun run(text + "\nstartxref\n400\n%%EOF\n");
  EXPECT_TRUE(run.Read());
  EXPECT_EQ(run.Joined(), "e3:3,0n t e2:2,0n t e1:1,0n t s0 s200 s400");
}

TEST(XRefTable, LongPrevChainsAreRead) {
  // Thousands of incremental updates, each naming the one before.
  const int sections = 5000;
  std::string text;
  for (int i = 0; i < sections; ++i) {
    std::string section = "xref\n" + std::to_string(i) + " 1\n0000000001 00000 n \ntrailer\n<<";
    if (i > 0) section += "/Prev " + std::to_string((i - 1) * 100);
    section += ">>";
    text += section + Pad(100 - section.size());
  }
  XRefRun run(text);
  EXPECT_TRUE(run.Reader.ReadXRefSection((sections - 1) * 100));
  EXPECT_EQ(std::count(run.Events.begin(), run.Events.end(), "t"), sections);
  EXPECT_EQ(run.Events.front(), "e" + std::to_string(sections - 1) + ":1,0n");
  EXPECT_EQ(run.Events.back(), "s" + std::to_string((sections - 1) * 100));  // the newest reports last
  EXPECT_EQ(run.Events[run.Events.size() - sections], "s0");
}

TEST(XRefTable, BrokenPrevFailsTheWholeRead) {
  XRefRun run("xref\n1 1\n0000000001 00000 n \ntrailer\n<</Size 2 /Prev 5000>>");
  EXPECT_FALSE(run.Reader.ReadXRefSection(0));
  // /Prev 0 is followed too: here it leads back to the section being read, a loop.
  XRefRun zero("xref\n1 1\n0000000001 00000 n \ntrailer\n<</Size 2 /Prev 0>>");
  EXPECT_FALSE(zero.Reader.ReadXRefSection(0));
}

TEST(XRefTable, LoopsEndAndSharedSectionsAreReadOnce) {
  // A names B twice (/XRefStm and /Prev), B names C twice, and so on: 2^k reads without care.
  std::string text;
  const int sections = 40;
  for (int i = 0; i < sections; ++i) {
    const std::string next = std::to_string((i + 1) * 200);
    std::string section = "xref\n" + std::to_string(i) + " 1\n0000000001 00000 n \ntrailer\n<<";
    if (i + 1 < sections) section += "/XRefStm " + next + " /Prev " + next;
    section += ">>";
    text += section + Pad(200 - section.size());
  }
  XRefRun run(text);
  EXPECT_TRUE(run.Reader.ReadXRefSection(0));
  EXPECT_EQ(std::count(run.Events.begin(), run.Events.end(), "t"), sections);
  // A /Prev cycle fails instead of recursing without end.
  std::string cycle = "xref\n1 1\n0000000001 00000 n \ntrailer\n<</Prev 100>>";
  cycle += Pad(100 - cycle.size()) + "xref\n2 1\n0000000002 00000 n \ntrailer\n<</Prev 0>>";
  XRefRun looped(cycle);
  EXPECT_FALSE(looped.Reader.ReadXRefSection(0));
}

std::string XRefStream(const std::string& dict, const std::string& data, bool deflate = false) {
  const std::string raw = deflate ? DeflateText(data, TCompressionLevel::Default) : data;
  return "9 0 obj\n<< /Type /XRef " + dict + " /Length " + std::to_string(raw.size()) +
         (deflate ? " /Filter /FlateDecode" : "") + " >>\nstream\r\n" + raw + "\r\nendstream\nendobj\n";
}

std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += static_cast<char>(v);
  return out;
}

TEST(XRefStream, ReadsFieldsByWidth) {
  XRefRun run(XRefStream("/Size 3 /W [1 2 1]", Bytes({0, 0, 0, 255, 1, 1, 0, 0, 2, 0, 7, 3}), true));
  EXPECT_TRUE(run.Reader.ReadXRefSection(0));
  EXPECT_EQ(run.Joined(), "e0:0,255f e1:256,0n e2:7,3c t s0");
  // The trailer is the stream dictionary written back.
  EXPECT_NE(run.Trailers.at(0).find("/Type /XRef"), std::string::npos);
}

TEST(XRefStream, IndexWidthsAndTypes) {
  XRefRun indexed(XRefStream("/Size 12 /Index [0 3 10 2] /W [0 1 0]", Bytes({1, 2, 3, 10, 11})));
  EXPECT_TRUE(indexed.Reader.ReadXRefSection(0));
  EXPECT_EQ(indexed.Joined(), "e0:1,0n e1:2,0n e2:3,0n e10:10,0n e11:11,0n t s0");
  XRefRun typeless(XRefStream("/Size 2 /W [0 2 1]", Bytes({1, 0, 5, 0, 20, 0})));
  EXPECT_TRUE(typeless.Reader.ReadXRefSection(0));
  EXPECT_EQ(typeless.Joined(), "e0:256,5n e1:20,0n t s0");
  XRefRun otherType(XRefStream("/Size 2 /W [1 2 1]", Bytes({3, 9, 9, 9, 1, 0, 40, 0})));
  EXPECT_TRUE(otherType.Reader.ReadXRefSection(0));
  EXPECT_EQ(otherType.Joined(), "e0:0,0  e1:40,0n t s0");
  // Entries stop where the data ends, whatever /Size says.
  XRefRun huge(XRefStream("/Size 2000000000 /W [1 1 1]", Bytes({1, 5, 0, 1, 6})));
  EXPECT_TRUE(huge.Reader.ReadXRefSection(0));
  EXPECT_EQ(huge.Joined(), "e0:5,0n t s0");
  XRefRun zeroWidths(XRefStream("/Size 2000000000 /W [0 0 0]", "x"));
  EXPECT_TRUE(zeroWidths.Reader.ReadXRefSection(0));
  EXPECT_EQ(zeroWidths.Joined(), "t s0");
}

// A section whose entries cannot be read fails, so that the file is read for its objects
// instead of loading with a table that lost them.
TEST(XRefStream, UnusableSectionsFail) {
  XRefRun indirectLength(
      "9 0 obj\n<< /Type /XRef /Size 1 /W [1 1 1] /Length 3 0 R >>\nstream\n\x01\x05\x00\nendstream");
  EXPECT_FALSE(indirectLength.Reader.ReadXRefSection(0));
  EXPECT_TRUE(indirectLength.Events.empty());
  XRefRun noWidths(XRefStream("/Size 1", Bytes({1, 5, 0})));
  EXPECT_FALSE(noWidths.Reader.ReadXRefSection(0));
  EXPECT_TRUE(noWidths.Events.empty());
  // A dictionary of any length is read whole: its /W and its data are found after a long /Index.
  std::string index;
  while (index.size() < 30'000) index += "5 0 ";
  XRefRun longIndex(XRefStream("/Size 6 /Index [" + index + "5 1] /W [1 1 1]", Bytes({1, 5, 0})));
  EXPECT_TRUE(longIndex.Reader.ReadXRefSection(0));
  EXPECT_EQ(longIndex.Joined(), "e5:5,0n t s0");
  XRefRun notXRef("9 0 obj\n<< /Type /ObjStm /Size 1 >>\nstream\nx\nendstream");
  EXPECT_FALSE(notXRef.Reader.ReadXRefSection(0));
  EXPECT_TRUE(notXRef.Events.empty());
  XRefRun noSize("9 0 obj\n<< /Type /XRef >>\nstream\nx\nendstream");
  EXPECT_FALSE(noSize.Reader.ReadXRefSection(0));
}

TEST(XRefStream, PrevZeroHasNoPredecessor) {
  XRefRun run(XRefStream("/Size 1 /W [1 1 1] /Prev 0", Bytes({1, 5, 0})));
  EXPECT_TRUE(run.Reader.ReadXRefSection(0));
  EXPECT_EQ(run.Joined(), "e0:5,0n t s0");
}

// Objects of files past 4 GiB: offsets are reported whole, from a table's ten digits and from
// a stream's wide fields.
TEST(XRefOffsets, PastFourGiBAreReportedWhole) {
  const struct {
    const char* name;
    std::string text;
    std::string events;
  } cases[] = {
      {"table", "xref\n0 2\n0000000000 65535 f \n9999999999 00000 n \ntrailer\n<</Size 2>>",
       "e0:0,65535f e1:9999999999,0n t s0"},
      {"stream, 5-byte offsets",
       XRefStream("/Size 2 /W [1 5 1]", Bytes({1, 0x01, 0x23, 0x45, 0x67, 0x89, 0, 1, 0x01, 0, 0, 0, 0, 3})),
       "e0:4886718345,0n e1:4294967296,3n t s0"},
      {"stream, 8-byte offsets", XRefStream("/Size 1 /W [1 8 1]", Bytes({1, 0, 0, 0, 0x10, 0, 0, 0, 7, 0}), true),
       "e0:68719476743,0n t s0"},
  };
  for (const auto& c : cases) {
    XRefRun run(c.text);
    EXPECT_TRUE(run.Reader.ReadXRefSection(0)) << c.name;
    EXPECT_EQ(run.Joined(), c.events) << c.name;
  }
}

TEST(XRefHybrid, TableFirstThenItsStreamThenPrev) {
  // Stream S at 0, older table B at 1500, newest table A at 3000 with /XRefStm 0 and /Prev 1500.
  // (A section's window is 1024 bytes; a table inside it would hide the stream.)
  std::string text = XRefStream("/Size 3 /W [1 1 1]", Bytes({2, 7, 0}));
  text += Pad(1500 - text.size()) + "xref\n1 1\n0000000011 00000 n \ntrailer\n<</Size 3>>";
  text += Pad(3000 - text.size()) + "xref\n2 1\n0000000022 00000 n \ntrailer\n<</Size 3 /XRefStm 0 /Prev 1500>>";
  XRefRun run(text + "\nstartxref\n3000\n%%EOF");
  EXPECT_TRUE(run.Read());
  EXPECT_EQ(run.Joined(), "e2:22,0n t e0:7,0c t s0 e1:11,0n t s1500 s3000");
  // A broken /XRefStm does not fail the read.
  std::string broken = "xref\n2 1\n0000000022 00000 n \ntrailer\n<</Size 3 /XRefStm 9000>>";
  XRefRun ignored(broken);
  EXPECT_TRUE(ignored.Reader.ReadXRefSection(0));
}

TEST(XRefHybrid, NestedChainsOfAnyDepthAreReadOnceEach) {
  // Section i names section i + 1 by /XRefStm only, thousands deep: each level is a chain of
  // its own inside the one before.
  const int depth = 3000;
  const struct {
    const char* name;
    std::string last;  // what the deepest section names
  } cases[] = {
      {"ends", ""},
      {"names the first, a loop", "/XRefStm 0"},
      {"names itself", "/XRefStm " + std::to_string((depth - 1) * 200)},
  };
  for (const auto& c : cases) {
    std::string text;
    for (int i = 0; i < depth; ++i) {
      std::string section = "xref\n" + std::to_string(i) + " 1\n0000000001 00000 n \ntrailer\n<<";
      section += i + 1 < depth ? "/XRefStm " + std::to_string((i + 1) * 200) : c.last;
      section += ">>";
      text += section + Pad(200 - section.size());
    }
    XRefRun run(text);
    EXPECT_TRUE(run.Reader.ReadXRefSection(0)) << c.name;
    EXPECT_EQ(std::count(run.Events.begin(), run.Events.end(), "t"), depth) << c.name;
    ASSERT_EQ(run.Events.size(), 3u * depth) << c.name;
    EXPECT_EQ(run.Events.front(), "e0:1,0n") << c.name;
    EXPECT_EQ(run.Events[2 * depth - 2], "e" + std::to_string(depth - 1) + ":1,0n") << c.name;
    // The deepest chain ends first and reports first; the outermost reports last.
    EXPECT_EQ(run.Events[2 * depth], "s" + std::to_string((depth - 1) * 200)) << c.name;
    EXPECT_EQ(run.Events.back(), "s0") << c.name;
  }
}

TEST(XRStringStream, ReadsAndSeeksWithinTheText) {
  TXRStringStream stream("abcdef");
  char buffer[8] = {};
  EXPECT_EQ(stream.Seek(4, TXRStringStream::TOrigin::Beginning), 4);
  EXPECT_EQ(stream.Read(buffer, 8), 2);
  EXPECT_EQ(std::string(buffer, 2), "ef");
  EXPECT_EQ(stream.Seek(-10, TXRStringStream::TOrigin::Current), 0);
  EXPECT_EQ(stream.Seek(10, TXRStringStream::TOrigin::Beginning), 6);
  EXPECT_EQ(stream.Seek(0, TXRStringStream::TOrigin::End), 6);
  EXPECT_EQ(stream.Size(), 6);
}

}  // namespace
}  // namespace pdfreader
