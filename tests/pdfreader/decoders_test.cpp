/*
 * Tests the stream decoders and the crypto helpers against fixed vectors, round trips and damaged
 * input: Flate with PNG and TIFF predictors, ASCII85, LZW under both code-width rules, MD5 and
 * RC4. Bytes, Hex and Sample build the inputs. Results are compared as hex so that a failure
 * prints bytes that cannot be printed as text. Several tests pass an output cap and expect the
 * decoder to throw EPDFLimitError at the cap, while a Try variant returns an empty string instead.
 */
#include "pdfreader/pdf_ascii85.h"
#include "pdfreader/pdf_flate.h"
#include "pdfreader/pdf_lzw.h"
#include "pdfreader/pdf_md5.h"
#include "pdfreader/pdf_rc4.h"

#include "tests/pdfreader/lzw_encoder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>

namespace pdfreader {
namespace {

// Each int becomes one char, so 200 is stored as byte 0xc8 through the narrowing cast.
std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += static_cast<char>(v);
  return out;
}

// Two lower-case digits per byte, high nibble first: byte 0x2d gives "2d".
std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// The mt19937 seed makes the text the same on every run. Each step appends one of eight letters
// and zero to three 'x'. The resize trims the last word, so the length is exactly n.
std::string Sample(std::size_t n, unsigned seed) {
  std::mt19937 random(seed);
  std::string out;
  // Words from a small alphabet compress well and give long LZW codes.
  while (out.size() < n) out += "abcdefgh"[random() % 8] + std::string(random() % 4, 'x');
  out.resize(n);
  return out;
}

// ---- Flate ----

TEST(Flate, RoundTripsAndForgivesDamage) {
  const std::string text = Sample(100000, 1);
  const std::string packed = DeflateText(text, TCompressionLevel::Max);
  EXPECT_EQ(InflateText(packed), text);
  EXPECT_EQ(TryInflateText(TryDeflateText(text)), text);
  EXPECT_EQ(TryDeflateText(""), "");
  EXPECT_EQ(TryInflateText(""), "");
  // Even stored without compression the output is not empty, since the zlib wrapping adds a header
  // and a checksum.
  EXPECT_EQ(DeflateText("x", TCompressionLevel::None).empty(), false);
  // Half of the packed bytes must still inflate to a non-empty prefix of the text. InflateText
  // keeps what it decoded before the data ran out rather than throwing.
  const std::string half = InflateText(packed.substr(0, packed.size() / 2));
  EXPECT_FALSE(half.empty());
  EXPECT_LT(half.size(), text.size());
  EXPECT_EQ(text.compare(0, half.size(), half), 0);
  EXPECT_EQ(InflateText("this is not zlib data"), "");
}

// The stream can only be inflated with the dictionary it was deflated against. InflateText, which
// is given no dictionary, must return an empty string.
TEST(Flate, PresetDictionaryStreamGivesNothing) {
  z_stream zs{};
  ASSERT_EQ(deflateInit(&zs, 6), Z_OK);
  const std::string dictionary = "dictionary";
  deflateSetDictionary(&zs, reinterpret_cast<const Bytef*>(dictionary.data()), static_cast<uInt>(dictionary.size()));
  std::string input = "dictionary dictionary", out(256, '\0');
  zs.next_in = reinterpret_cast<Bytef*>(input.data());
  zs.avail_in = static_cast<uInt>(input.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  ASSERT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
  // total_out is the compressed length, so the resize drops the unused part of the 256-byte
  // buffer.
  out.resize(zs.total_out);
  deflateEnd(&zs);
  EXPECT_EQ(InflateText(out), "");
}

// Ten million zero bytes compress to a small input. A cap of one million throws, while a cap equal
// to the output size succeeds, so the cap is an inclusive bound.
TEST(Flate, OutputCapStopsBombs) {
  const std::string bomb = DeflateText(std::string(10'000'000, '\0'), TCompressionLevel::Max);
  EXPECT_THROW(InflateText(bomb, 1'000'000), EPDFLimitError);
  EXPECT_EQ(TryInflateText(bomb, 1'000'000), "");
  EXPECT_EQ(InflateText(bomb, 10'000'000).size(), 10'000'000u);  // exactly at the cap is fine
}

// Non-negative codes come back unchanged. Each negative code from -1 to -6 throws
// EZCompressionError carrying zlib's message for that code.
TEST(Flate, ErrorsCarryZlibTexts) {
  EXPECT_EQ(CheckDeflateResult(Z_STREAM_END), Z_STREAM_END);
  const struct {
    int code;
    const char* text;
  } cases[] = {{-1, "file error"},          {-2, "stream error"}, {-3, "data error"},
               {-4, "insufficient memory"}, {-5, "buffer error"}, {-6, "incompatible version"}};
  for (const auto& c : cases) {
    try {
      CheckDeflateResult(c.code);
      ADD_FAILURE() << c.code;
    } catch (const EZCompressionError& e) {
      EXPECT_STREQ(e.what(), c.text);
    }
  }
}

// The rows are the predicted bytes before deflate. The row lengths in the cases show the four
// parameters in the order predictor, colours, bits per component, columns. PrintTo makes gtest
// name a failing case.
struct PredictorCase {
  const char* name;
  std::string rows;
  TPredictorParams params;
  std::string expected;
  friend void PrintTo(const PredictorCase& c, std::ostream* os) { *os << c.name; }
};

class Predictors : public testing::TestWithParam<PredictorCase> {};

TEST_P(Predictors, UndoThePrediction) {
  const PredictorCase& c = GetParam();
  EXPECT_EQ(Hex(InflateWithPredictor(DeflateText(c.rows, TCompressionLevel::Default), c.params)), Hex(c.expected));
}

// Worked cases: PngSub 5 1 1 1 gives 5, 6, 7, 8. PngAverage's second row adds 2 to the floor of
// (left + up) / 2: 2+(0+10)/2=7, 2+(7+20)/2=15, 2+(15+3)/2=11. PngWrapsModulo256 gives
// 200+100=300, stored as 44. With 4 bits, or TIFF with 16 bits or two colours, the bytes pass
// through unchanged. TIFF keeps a short last row, while PNG drops one.
INSTANTIATE_TEST_SUITE_P(
    Rows, Predictors,
    testing::Values(
        PredictorCase{"PngUp", Bytes({2, 1, 1, 1, 1, 2, 1, 1, 1, 1}), {12, 1, 8, 4}, Bytes({1, 1, 1, 1, 2, 2, 2, 2})},
        PredictorCase{"PngSub", Bytes({1, 5, 1, 1, 1}), {12, 1, 8, 4}, Bytes({5, 6, 7, 8})},
        PredictorCase{
            "PngNoneAndUnknown", Bytes({0, 9, 8, 7, 6, 9, 1, 2, 3, 4}), {15, 1, 8, 4}, Bytes({9, 8, 7, 6, 1, 2, 3, 4})},
        PredictorCase{"PngAverage", Bytes({0, 10, 20, 3, 3, 2, 2, 2}), {10, 1, 8, 3}, Bytes({10, 20, 3, 7, 15, 11})},
        PredictorCase{"PngPaethFirstPixelHasNoLeft",
                      Bytes({0, 10, 20, 30, 40, 50, 60, 4, 1, 1, 1, 1, 1, 1}),
                      {12, 3, 8, 2},
                      Bytes({10, 20, 30, 40, 50, 60, 11, 21, 31, 41, 51, 61})},
        PredictorCase{"PngDropsIncompleteRow",
                      Bytes({0, 1, 2, 3, 4, 0, 5, 6, 7, 8, 0}),
                      {12, 1, 8, 4},
                      Bytes({1, 2, 3, 4, 5, 6, 7, 8})},
        PredictorCase{"PngWrapsModulo256", Bytes({1, 200, 100}), {12, 1, 8, 2}, Bytes({200, 44})},
        PredictorCase{"PngNoColumnsIsEmpty", Bytes({1, 2, 3}), {12, 1, 8, 0}, ""},
        PredictorCase{"PngNegativeColoursIsEmpty", Bytes({1, 2, 3}), {12, -3, 8, 1}, ""},
        PredictorCase{"PngFourBitsKeepsTypeBytes", Bytes({2, 1, 1}), {12, 1, 4, 2}, Bytes({2, 1, 1})},
        PredictorCase{"Tiff",
                      Bytes({0x10, 0x20, 0x30, 0x01, 0x02, 0x03}),
                      {2, 3, 8, 2},
                      Bytes({0x10, 0x20, 0x30, 0x11, 0x22, 0x33})},
        PredictorCase{"TiffKeepsIncompleteRow", Bytes({1, 1, 1, 5, 5}), {2, 1, 8, 3}, Bytes({1, 2, 3, 5, 5})},
        PredictorCase{"Tiff16BitsUnchanged", Bytes({1, 1, 1, 1}), {2, 1, 16, 2}, Bytes({1, 1, 1, 1})},
        PredictorCase{"TiffTwoColoursUnchanged", Bytes({1, 1, 1, 1}), {2, 2, 8, 1}, Bytes({1, 1, 1, 1})},
        PredictorCase{"NoPredictor", Bytes({7, 7}), {1, 1, 8, 1}, Bytes({7, 7})}),
    [](const auto& info) { return std::string(info.param.name); });

// TIFF with zero or negative columns throws EPDFError. PNG with a huge column count gives an empty
// result, since no complete row fits in the data.
TEST(Flate, TiffRowOfZeroLengthIsAnError) {
  const std::string data = DeflateText("abcd", TCompressionLevel::Default);
  EXPECT_THROW(InflateWithPredictor(data, {2, 1, 8, 0}), EPDFError);
  EXPECT_THROW(InflateWithPredictor(data, {2, 3, 8, -1}), EPDFError);
  EXPECT_EQ(InflateWithPredictor(data, {12, 1, 8, 2147483647}), "");
  EXPECT_EQ(InflateWithPredictor(data, {12, 2147483647, 8, 2147483647}), "");
}

// p = a + b - c, and whichever of a, b, c is nearest to p wins, with ties going to a and then b.
// For (20, 10, 30), p is 0 and the distances are 20, 10 and 30, so 10 is chosen. For (50, 60, 55),
// p is 55 and c is exactly p.
TEST(Flate, PaethTieOrder) {
  EXPECT_EQ(PaethPredictor(10, 10, 10), 10);
  EXPECT_EQ(PaethPredictor(1, 2, 3), 1);
  EXPECT_EQ(PaethPredictor(10, 20, 10), 20);
  EXPECT_EQ(PaethPredictor(20, 10, 30), 10);
  EXPECT_EQ(PaethPredictor(50, 60, 55), 55);
}

// ---- ASCII85 ----

TEST(ASCII85, DecodesVectors) {
  // Whitespace inside the text is skipped. Text without the ~> end marker, and a lone character
  // before it, both decode to nothing. A z, or uuuuu, gives four zero bytes.
  const struct {
    const char* text;
    std::string bytes;
  } cases[] = {{"G^4T~>", "xyz"},
               {"G^ 4\r\nT ~>", "xyz"},
               {"G^4T", ""},
               {"z~>", std::string(4, '\0')},
               {"uuuuu~>", std::string(4, '\0')},
               {"!~>", ""},
               {"87cURD]i,\"Ebo7~>", "Hello World"},
               {"G^z4T~>", Bytes({0x78, 0x77, 0x50, 0xbf, 0x00, 0x02, 0x29})},
               {"~>", ""}};
  for (const auto& c : cases) EXPECT_EQ(Hex(DecodeASCII85(c.text)), Hex(c.bytes)) << c.text;
}

// A full group of four zeros is written as z, but a partial group of three zeros is written as
// !!!!. Sixty bytes encode to 75 characters, followed by CRLF and ~>. A decode cap of 100 bytes
// stops the 5000-byte sample.
TEST(ASCII85, EncodesVectors) {
  EXPECT_EQ(EncodeASCII85("xyz"), "G^4T~>");
  EXPECT_EQ(EncodeASCII85(std::string(4, '\0') + "xyz"), "zG^4T~>");
  EXPECT_EQ(EncodeASCII85(std::string(3, '\0')), "!!!!~>");
  const std::string line = EncodeASCII85(std::string(60, 'a'));
  EXPECT_EQ(line.size(), 75u + 2 + 2);
  EXPECT_EQ(line.substr(75), "\r\n~>");
  const std::string sample = Sample(5000, 2);
  EXPECT_EQ(DecodeASCII85(EncodeASCII85(sample)), sample);
  EXPECT_THROW(DecodeASCII85(EncodeASCII85(sample), 100), EPDFLimitError);
}

// ---- LZW ----

std::string Lzw(const std::string& data, bool early = true, std::uint64_t limit = kDefaultDecodeLimit) {
  // The decompressor is built per call, so no table state carries over between tests.
  TPDFLZWDecompressor decompressor(limit);
  decompressor.EarlyChange = early;
  return decompressor.Decompress(data);
}

TEST(LZW, DecodesVectors) {
  EXPECT_EQ(Hex(Lzw(Bytes({0x80, 0x0B, 0x60, 0x50, 0x22, 0x0C, 0x0C, 0x85, 0x01}))), "2d2d2d2d2d412d2d2d42");
  EXPECT_EQ(Lzw(Bytes({0x80, 0x40, 0x40})), "");
  EXPECT_EQ(Lzw(Bytes({0x80, 0x80})), "");  // the first code is the end code
  // Changing the last byte from 0x85 to 0x84 leaves one more zero byte at the end of the output,
  // and no exception is thrown.
  EXPECT_EQ(Hex(Lzw(Bytes({0x80, 0x0B, 0x60, 0x50, 0x22, 0x0C, 0x0C, 0x84}))), "2d2d2d2d2d412d2d2d4200");
}

TEST(LZW, RoundTripsBothWidthRules) {
  for (bool early : {true, false}) {
    // Long enough to pass 511, 1023 and 2047 entries and to fill the table.
    const std::string sample = Sample(200000, early ? 3 : 4);
    const std::string packed = testing_support::LzwEncode(sample, early);
    EXPECT_EQ(Lzw(packed, early), sample) << early;
    // Reading with the other width rule must not give back the sample, since the widths change one
    // code apart.
    EXPECT_NE(Lzw(packed, !early), sample) << early;
  }
}

TEST(LZW, FullTableGrowthIsCapped) {
  // Once the table is full, every code 4095 repeats the growing last entry, so the output grows
  // with the square of the input. The cap ends it.
  std::string packed;
  unsigned long long bits = 0;
  int bitCount = 0;
  // Codes are packed most significant bit first. Each whole byte is flushed as soon as eight bits
  // are pending, and the remaining bits stay in bits.
  auto put = [&](int code, int width) {
    bits = (bits << width) | static_cast<unsigned>(code);
    for (bitCount += width; bitCount >= 8; bitCount -= 8) packed += static_cast<char>((bits >> (bitCount - 8)) & 0xFF);
  };
  // 256 is sent first and 65 is the first data code. After that, codes are sent at the decoder's
  // growing width.
  put(256, 9);
  put(65, 9);
  int width = 9;
  for (int next = 258, i = 0; i < 8000; ++i) {
    put(next >= 4095 ? 4095 : 65, width);  // the decoder adds an entry at next for each code
    // The width grows from 9 to 12 bits one entry early, as with EarlyChange true, which the later
    // Lzw calls use.
    if (next == (1 << width) - 2 && width < 12) ++width;
    if (next < 4095) ++next;
  }
  // With a cap of one million the decode throws. With the default limit the output passes five
  // million bytes, so the cap is what ends the growth.
  EXPECT_THROW(Lzw(packed, true, 1'000'000), EPDFLimitError);
  EXPECT_GT(Lzw(packed, true).size(), 5'000'000u);
}

// ---- MD5 and RC4 ----

TEST(MD5, Rfc1321Vectors) {
  const struct {
    std::string text;
    const char* digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
      // Lengths around the padding boundary: 55 fits one block with its padding, 56 needs two.
      {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
      {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
      {std::string(63, 'a'), "b06521f39153d618550606be297466d5"},
      {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
      {std::string(119, 'a'), "8a7bd0732ed6a28ce75f6dabc90e1613"},
  };
  // Both output forms must give the same lower-case digest.
  for (const auto& c : cases) {
    EXPECT_EQ(MD5ToHex(MD5String(c.text)), c.digest) << c.text.size();
    EXPECT_EQ(Hex(MD5ToBytes(MD5String(c.text))), c.digest);
  }
}

TEST(RC4, PublishedVectors) {
  const struct {
    std::string key;
    std::string plain;
    const char* cipher;
  } cases[] = {
      {"Key", "Plaintext", "bbf316e8d940af0ad3"},
      {"Wiki", "pedia", "1021bf0420"},
      {"Secret", "Attack at dawn", "4543cb48deea40ac797757fb1333"},
      // RFC 6229, offsets 0 and 16 of the key streams of a 40-bit and a 128-bit key.
      {Bytes({1, 2, 3, 4, 5}), std::string(32, '\0'),
       "b2396305f03dc027ccc3524a0a1118a86982944f18fc82d589c403a47a0d0919"},
      {Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}), std::string(32, '\0'),
       "9ac7cc9a609d1ef7b2932899cde41b975248c4959014126a6e8a84f11d1a9e1c"},
  };
  for (const auto& c : cases) {
    // Applying RC4 with the same key twice gives back the plain text.
    const std::string cipher = RC4Crypt(c.key, c.plain);
    EXPECT_EQ(Hex(cipher), c.cipher);
    EXPECT_EQ(RC4Crypt(c.key, cipher), c.plain);
  }
  EXPECT_EQ(RC4Crypt("k", ""), "");
  // Empty data gives empty output, but an empty key throws EPDFError.
  EXPECT_THROW(RC4Crypt("", "data"), EPDFError);
  // Only the first 256 key bytes count.
  const std::string longKey = Sample(300, 6);
  // Because only the first 256 key bytes count, swapping the last 44 bytes for zzz changes
  // nothing.
  EXPECT_EQ(RC4Crypt(longKey, "abc"), RC4Crypt(longKey.substr(0, 256) + "zzz", "abc"));
}

}  // namespace
}  // namespace pdfreader
