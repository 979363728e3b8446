/*
 * Tests TPDFStream::DecodeFilters. The FilterChain fixture parses dictionary text into a
 * TPDFStructure, attaches it to a new stream holding raw bytes, and resolves references through a
 * LookupHandler backed by the objects map. Inputs come from the Flate, ASCII85 and test LZW
 * encoders, some with PNG-style row bytes added. The checks cover filter name choice, parameter
 * passing, LZW early change, reference resolution and repeated decoding. The FilterLimits test
 * checks the per-step and whole-store caps of a shared TPDFBudget.
 */
#include "pdfreader/pdf_ascii85.h"
#include "pdfreader/pdf_flate.h"
#include "pdfreader/pdf_structure.h"

#include "tests/pdfreader/lzw_encoder.h"

#include <gtest/gtest.h>

#include <map>

namespace pdfreader {
namespace {

// A stream made from dictionary text and raw data, in a store whose references resolve to the
// objects given by number.
class FilterChain : public testing::Test {
 protected:
  FilterChain() {
    // The handler ignores the generation and returns the object registered under the number, or
    // nullptr when none is.
    store.LookupHandler = [this](TPDFIndRef*, std::int32_t number, std::int32_t) -> TPDFObject* {
      const auto it = objects.find(number);
      return it != objects.end() ? it->second : nullptr;
    };
  }
  TPDFStream* Stream(const std::string& dictionary, const std::string& raw) {
    auto* dict = As<TPDFDictionary>(store.ParseText(dictionary));
    EXPECT_NE(dict, nullptr) << dictionary;
    TPDFStream* stream = store.NewStream(raw);
    // If parsing fails, the stream keeps the dictionary NewStream gave it, so the test can
    // continue after the EXPECT reports the failure.
    if (dict != nullptr) stream->SetDictionary(dict);
    return stream;
  }
  // Each chunk of columns bytes gets the filter-type byte in front. For "abcdefghij" with type 0
  // and 5 columns, this gives \0abcde\0fghij.
  static std::string Png(const std::string& rows, int type, int columns) {
    std::string out;
    for (std::size_t i = 0; i < rows.size(); i += static_cast<std::size_t>(columns))
      out += static_cast<char>(type) + rows.substr(i, static_cast<std::size_t>(columns));
    return out;
  }
  TPDFStructure store;
  std::map<std::int32_t, TPDFObject*> objects;
};

// Full names and the abbreviations /Fl and /A85 decode. DCTDecode data, a lower-case name, a
// number in place of a name and no filter all return the raw bytes unchanged.
TEST_F(FilterChain, ChoosesDecodersByName) {
  const std::string text = "stream content that compresses, compresses, compresses";
  const std::string flate = DeflateText(text, TCompressionLevel::Default);
  EXPECT_EQ(Stream("<</Filter /FlateDecode>>", flate)->DecodeFilters(), text);
  EXPECT_EQ(Stream("<</Filter /Fl>>", flate)->DecodeFilters(), text);
  EXPECT_EQ(Stream("<</Filter /A85>>", EncodeASCII85(text))->DecodeFilters(), text);
  EXPECT_EQ(Stream("<</Filter /ASCII85Decode>>", EncodeASCII85(text))->DecodeFilters(), text);
  EXPECT_EQ(Stream("<</Filter /LZWDecode>>", testing_support::LzwEncode(text, true))->DecodeFilters(), text);
  EXPECT_EQ(Stream("<</Filter /DCTDecode>>", "jpeg bytes")->DecodeFilters(), "jpeg bytes");
  EXPECT_EQ(Stream("<</Filter /flatedecode>>", flate)->DecodeFilters(), flate);
  EXPECT_EQ(Stream("<</Filter 7>>", flate)->DecodeFilters(), flate);
  EXPECT_EQ(Stream("<<>>", flate)->DecodeFilters(), flate);
}

TEST_F(FilterChain, PassesParametersToEachStep) {
  const std::string rows = "abcdefghij";
  // Predictor 12 with 5 columns: two rows, each with its filter-type byte.
  const std::string png = DeflateText(Png(rows, 0, 5), TCompressionLevel::Default);
  EXPECT_EQ(Stream("<</Filter /Fl /DecodeParms <</Predictor 12 /Columns 5>>>>", png)->DecodeFilters(), rows);
  // /DP stands in when /DecodeParms is missing.
  EXPECT_EQ(Stream("<</Filter [/FlateDecode] /DP <</Predictor 12 /Columns 5>>>>", png)->DecodeFilters(), rows);
  // Without parameters the filter bytes stay.
  EXPECT_EQ(Stream("<</Filter /FlateDecode>>", png)->DecodeFilters(), Png(rows, 0, 5));
  // ASCII85 first, then Flate with TIFF prediction of three colours.
  const std::string tiffRows = std::string("\x10\x20\x30\x01\x02\x03", 6);
  const std::string chained = EncodeASCII85(DeflateText(tiffRows, TCompressionLevel::Default));
  // TIFF prediction adds each byte to the same colour one pixel earlier: 0x01+0x10 gives 0x11,
  // 0x02+0x20 gives 0x22 and 0x03+0x30 gives 0x33.
  EXPECT_EQ(
      Stream("<</Filter [/ASCII85Decode /FlateDecode] /DecodeParms [null <</Predictor 2 /Colors 3 /Columns 2>>]>>",
             chained)
          ->DecodeFilters(),
      std::string("\x10\x20\x30\x11\x22\x33", 6));
  // A single parameters dictionary belongs to the first filter only.
  EXPECT_EQ(
      Stream("<</Filter [/ASCII85Decode /FlateDecode] /DecodeParms <</Predictor 2 /Colors 3 /Columns 2>>>>", chained)
          ->DecodeFilters(),
      tiffRows);
}

// 3000 repeated bytes make the LZW code table grow through its code-width changes. Without
// /DecodeParms, the stream decodes as early change 1.
TEST_F(FilterChain, EarlyChangeFollowsTheParameter) {
  const std::string text(3000, 'q');
  const std::string early = testing_support::LzwEncode(text + "tail of a long text", true);
  const std::string late = testing_support::LzwEncode(text + "tail of a long text", false);
  EXPECT_EQ(Stream("<</Filter /LZWDecode>>", early)->DecodeFilters(), text + "tail of a long text");
  EXPECT_EQ(Stream("<</Filter /LZWDecode /DecodeParms <</EarlyChange 1>>>>", early)->DecodeFilters(),
            text + "tail of a long text");
  EXPECT_EQ(Stream("<</Filter /LZWDecode /DecodeParms <</EarlyChange 0>>>>", late)->DecodeFilters(),
            text + "tail of a long text");
}

// Both a /Filter and a /DecodeParms given as references to objects 7 and 9 are looked up through
// the handler before decoding.
TEST_F(FilterChain, ResolvesTheFilterNameOnce) {
  const std::string text = "resolved filter";
  const std::string flate = DeflateText(text, TCompressionLevel::Default);
  objects[7] = store.NewName("FlateDecode");
  objects[8] = store.NewName("ASCII85Decode");
  EXPECT_EQ(Stream("<</Filter 7 0 R>>", flate)->DecodeFilters(), text);
  // A reference inside the array is skipped.
  EXPECT_EQ(Stream("<</Filter [8 0 R /FlateDecode]>>", flate)->DecodeFilters(), text);
  objects[9] = store.ParseText("<</Predictor 12 /Columns 5>>");
  const std::string png = DeflateText(Png("abcdefghij", 0, 5), TCompressionLevel::Default);
  EXPECT_EQ(Stream("<</Filter /FlateDecode /DecodeParms 9 0 R>>", png)->DecodeFilters(), "abcdefghij");
}

// DecodeFilters returns the decoded bytes and leaves the stream's raw data as it was, so a second
// call decodes the same input.
TEST_F(FilterChain, DecodingAgainGivesTheSameBytes) {
  const std::string flate = DeflateText("again", TCompressionLevel::Default);
  TPDFStream* stream = Stream("<</Filter /FlateDecode>>", flate);
  EXPECT_EQ(stream->DecodeFilters(), "again");
  EXPECT_EQ(stream->DecodeFilters(), "again");
  EXPECT_EQ(stream->GetData(), flate);
}

// The loop builds at least 120,000 bytes of repeated words, more than the 100,000 per-step cap,
// for the LZW overflow case.
std::string Sample120k() {
  std::string out;
  for (int i = 0; out.size() < 120'000; ++i) out += "word" + std::to_string(i % 97) + " ";
  return out;
}

TEST(FilterLimits, CapEachStepAndTheWholeDocument) {
  TPDFLimits limits;
  limits.MaxDecodedSize = 100'000;
  limits.MaxDecodedTotal = 300'000;
  // The budget is shared by every stream this store creates, so output from earlier DecodeFilters
  // calls counts toward MaxDecodedTotal.
  TPDFStructure store(std::make_shared<TPDFBudget>(limits));
  auto stream = [&](const std::string& filter, const std::string& raw) {
    TPDFStream* s = store.NewStream(raw);
    s->Dictionary()->SetItem("Filter", store.NewName(filter));
    return s;
  };
  const std::string big = DeflateText(std::string(200'000, 'a'), TCompressionLevel::Max);
  // Every decoder passes the overflow on as an error: an empty result would be taken for
  // what the stream holds.
  EXPECT_THROW(stream("FlateDecode", big)->DecodeFilters(), EPDFLimitError);
  const std::string fits = DeflateText(std::string(90'000, 'a'), TCompressionLevel::Max);
  EXPECT_EQ(stream("FlateDecode", fits)->DecodeFilters().size(), 90'000u);
  EXPECT_THROW(stream("LZWDecode", testing_support::LzwEncode(Sample120k(), true))->DecodeFilters(), EPDFLimitError);
  // 100,000 + 90,000 + 100,000 are spent: the document has nothing left for large output.
  EXPECT_THROW(stream("FlateDecode", fits)->DecodeFilters(), EPDFLimitError);
  // These 20,000 bytes fit the per-step cap, but only 10,000 of the 300,000 total remain.
  EXPECT_THROW(stream("ASCII85Decode", EncodeASCII85(std::string(20'000, 'c')))->DecodeFilters(), EPDFLimitError);
}

}  // namespace
}  // namespace pdfreader
