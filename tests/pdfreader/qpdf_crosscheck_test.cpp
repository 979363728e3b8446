// Decoded stream data checked against qpdf, a reference tool from Debian: qpdf rewrites a
// file with object streams and a predicted cross-reference stream, and its filtered stream
// data must equal what our filter chain makes of its raw stream data.

#include "pdfreader/pdf_ascii85.h"
#include "pdfreader/pdf_flate.h"
#include "pdfreader/pdf_structure.h"

#include "tests/pdfreader/lzw_encoder.h"
#include "tests/pdfreader/test_support.h"

#include <gtest/gtest.h>

#include <regex>

namespace pdfreader {
namespace {

using namespace testing_support;

// Returns exactly n bytes of repeating short lines. i * 7 % 13 varies the digit from line to line.
std::string Text(std::size_t n) {
  std::string out;
  for (std::size_t i = 0; out.size() < n; ++i) out += "line " + std::to_string(i * 7 % 13) + " of the sample\n";
  out.resize(n);
  return out;
}

// Forward PNG filtering, one row type after the other, so every type is decoded.
std::string PngEncode(const std::string& data, int colours, int columns) {
  // With 8-bit samples a row has colours × columns bytes, and the left neighbour lies bpp =
  // colours bytes back.
  const std::size_t row = static_cast<std::size_t>(colours * columns);
  const std::size_t bpp = static_cast<std::size_t>(colours);
  std::string out;
  // The row type cycles 0..4 (None, Sub, Up, Average, Paeth), so every five rows use all five
  // types. A short last row is filled out with zero samples by `at`.
  for (std::size_t r = 0; r * row < data.size(); ++r) {
    const int type = static_cast<int>(r % 5);
    out += static_cast<char>(type);
    for (std::size_t j = 0; j < row; ++j) {
      auto at = [&](std::size_t rr, std::size_t jj) -> int {
        const std::size_t i = rr * row + jj;
        return i < data.size() ? static_cast<unsigned char>(data[i]) : 0;
      };
      const int x = at(r, j);
      const int left = j >= bpp ? at(r, j - bpp) : 0;
      const int up = r > 0 ? at(r - 1, j) : 0;
      const int upperLeft = (r > 0 && j >= bpp) ? at(r - 1, j - bpp) : 0;
      int predicted = 0;
      if (type == 1) predicted = left;
      if (type == 2) predicted = up;
      // Integer division floors the mean, e.g. left 100 and up 51 predict 75.
      if (type == 3) predicted = (left + up) / 2;
      if (type == 4)
        predicted = PaethPredictor(static_cast<unsigned char>(left), static_cast<unsigned char>(up),
                                   static_cast<unsigned char>(upperLeft));
      // The mask wraps the difference modulo 256, e.g. x 10 with prediction 20 gives 246.
      out += static_cast<char>((x - predicted) & 0xFF);
    }
  }
  return out;
}

// Predictor 2: each sample becomes its difference from the same colour one pixel to the left, and
// each row's first pixel stays as it is. Only full rows change. With 3 colours and 4 columns a row
// is 12 bytes, so 1200 bytes make 100 rows.
std::string TiffEncode(const std::string& data, int colours, int columns) {
  const std::size_t row = static_cast<std::size_t>(colours * columns);
  std::string out = data;
  for (std::size_t i = 0; i + row <= data.size(); i += row)
    for (std::size_t j = static_cast<std::size_t>(colours); j < row; ++j)
      out[i + j] = static_cast<char>(data[i + j] - data[i + j - static_cast<std::size_t>(colours)]);
  return out;
}

// Eight streams, objects 4..11, each use a different filter and predictor setup. The catalog's
// /Extra array keeps them reachable in qpdf's rewrite.
std::string WriteFixture() {
  PdfBuilder pdf;
  pdf.Add(1, "<< /Type /Catalog /Pages 2 0 R /Extra [4 0 R 5 0 R 6 0 R 7 0 R 8 0 R 9 0 R 10 0 R 11 0 R] >>");
  pdf.Add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  pdf.Add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>");
  pdf.Add(4, StreamBody("/Filter /ASCII85Decode", EncodeASCII85(Text(3000))));
  pdf.Add(5, StreamBody("/Filter /LZWDecode", LzwEncode(Text(40000), true)));
  // LzwEncode's flag matches the /EarlyChange value: true for the default 1, false for 0.
  pdf.Add(6, StreamBody("/Filter /LZWDecode /DecodeParms << /EarlyChange 0 >>", LzwEncode(Text(40000), false)));
  // Any predictor from 10 up reads each row's own PNG type byte, so 12 and 15 both decode the
  // mixed rows that PngEncode writes.
  pdf.Add(7, StreamBody("/Filter /FlateDecode /DecodeParms << /Predictor 12 /Columns 5 >>",
                        DeflateText(PngEncode(Text(1000), 1, 5), TCompressionLevel::Default)));
  pdf.Add(8, StreamBody("/Filter /FlateDecode /DecodeParms << /Predictor 2 /Colors 3 /Columns 4 >>",
                        DeflateText(TiffEncode(Text(1200), 3, 4), TCompressionLevel::Default)));
  // Filters are decoded in list order, ASCII85 first, so the data is deflated and then
  // ASCII85-encoded.
  pdf.Add(9, StreamBody("/Filter [/ASCII85Decode /FlateDecode]",
                        EncodeASCII85(DeflateText(Text(5000), TCompressionLevel::Fastest))));
  pdf.Add(10, StreamBody("", Text(2000)));
  pdf.Add(11, StreamBody("/Filter /FlateDecode /DecodeParms << /Predictor 15 /Colors 3 /Columns 7 >>",
                         DeflateText(PngEncode(Text(2100), 3, 7), TCompressionLevel::Default)));
  return pdf.Build("/Root 1 0 R");
}

TEST(QpdfCrossCheck, FilteredStreamDataMatches) {
  ASSERT_TRUE(HaveTool("qpdf")) << "qpdf is missing: run scripts/install-deps.sh";
  TempDir dir;
  WriteFile(dir / "in.pdf", WriteFixture());
  const auto out = dir / "out.pdf";
  // --decode-level=none keeps each stream's filters as written, so the raw data still needs the
  // reader's filter chain. Generating object streams also makes qpdf write a cross-reference
  // stream.
  const CommandResult rewrite = RunCommand("qpdf " + Quote(dir / "in.pdf") +
                                           " --object-streams=generate --decode-level=none " + Quote(out) + " 2>&1");
  ASSERT_EQ(rewrite.Status, 0) << rewrite.Output;

  // Every object stored outside object streams, and the cross-reference stream itself.
  std::vector<int> numbers;
  const std::string xref = RunCommand("qpdf --show-xref " + Quote(out)).Output;
  // Matches qpdf's listing of generation-0 objects that are stored directly in the file.
  const std::regex uncompressed(R"((\d+)/0: uncompressed)");
  for (auto it = std::sregex_iterator(xref.begin(), xref.end(), uncompressed); it != std::sregex_iterator(); ++it)
    numbers.push_back(std::stoi((*it)[1]));
  const std::string file = ReadFile(out);
  const std::size_t startxref = file.rfind("startxref");
  ASSERT_NE(startxref, std::string::npos);
  // 9 is the length of "startxref". stoul skips the whitespace before the offset, and stoi at that
  // offset reads the number of the cross-reference stream's object.
  const std::size_t xrefOffset = std::stoul(file.substr(startxref + 9));
  numbers.push_back(std::stoi(file.substr(xrefOffset)));

  int compared = 0;
  bool sawPredictedXref = false;
  for (int number : numbers) {
    const std::string show = "qpdf --show-object=" + std::to_string(number) + " ";
    const CommandResult raw = RunCommand(show + "--raw-stream-data " + Quote(out) + " 2>/dev/null");
    const CommandResult filtered = RunCommand(show + "--filtered-stream-data " + Quote(out) + " 2>/dev/null");
    if (raw.Status != 0 || filtered.Status != 0) continue;  // not a stream
    // qpdf prints a line of its own before a stream's dictionary.
    std::string dictText = RunCommand(show + Quote(out)).Output;
    // If "<<" is missing, find gives npos, min turns it into the text's size, and substr leaves an
    // empty string, so the assertion below reports the failure.
    dictText = dictText.substr(std::min(dictText.find("<<"), dictText.size()));
    TPDFStructure store;
    auto* dict = As<TPDFDictionary>(store.ParseText(dictText));
    ASSERT_NE(dict, nullptr) << dictText;
    // Only a cross-reference stream with /DecodeParms counts as predicted. The test requires at
    // least one, so the predictor path is run on qpdf's own data.
    if (dict->GetTypeName() == "XRef" && dict->GetItem("DecodeParms", false) != nullptr) sawPredictedXref = true;
    // qpdf's raw bytes are paired with the printed dictionary, so DecodeFilters applies that
    // dictionary's /Filter and /DecodeParms to them.
    TPDFStream* stream = store.NewStream(raw.Output);
    stream->SetDictionary(dict);
    EXPECT_EQ(stream->DecodeFilters(), filtered.Output) << "object " << number << ": " << dictText;
    ++compared;
  }
  // The eight fixture streams and the cross-reference stream make nine, so reaching ten also needs
  // an object stream among the uncompressed objects.
  EXPECT_GE(compared, 10);
  EXPECT_TRUE(sawPredictedXref);
}

}  // namespace
}  // namespace pdfreader
