/*
 * Tests the text helpers from pdf_extra. These cover fixed-point number writing, numeric text
 * checks and parsing, half-to-even rounding, int32 parsing and PDF date text. Two fixtures change
 * process-wide state: CommaLocale sets the C++ global locale and the C locale, and TimeZone sets
 * the TZ variable. Both restore that state in TearDown, so these checks can run under a comma
 * locale or a chosen time zone.
 */
#include "pdfreader/pdf_extra.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <locale>
#include <string>

namespace pdfreader {
namespace {

struct RealCase {
  double value;
  int width;
  int decimals;
  const char* text;
  // This PrintTo makes gtest show a failing case by its expected text.
  friend void PrintTo(const RealCase& c, std::ostream* os) { *os << c.text; }
};

class RealToTextTest : public testing::TestWithParam<RealCase> {};

TEST_P(RealToTextTest, WritesClassicDecimalText) {
  const RealCase& c = GetParam();
  EXPECT_EQ(RealToText(c.width, c.decimals, c.value), c.text);
}

// These cases show truncation rather than rounding: 0.99999 to 2 places gives 0.99, and 3.75 with
// no decimals gives 3. Width pads with zeros, so 7 in width 5 gives 00007. 1e15 with 4 decimals is
// written as 0.0000, while 123456789012345 with none is written in full.
INSTANTIATE_TEST_SUITE_P(
    Values, RealToTextTest,
    testing::Values(RealCase{1.5, 0, 4, "1.5000"}, RealCase{2, 0, 4, "2.0000"}, RealCase{-0.25, 0, 4, "-0.2500"},
                    RealCase{0.123456, 0, 4, "0.1234"}, RealCase{0.99999, 0, 2, "0.99"}, RealCase{100, 0, 0, "100"},
                    RealCase{3.75, 0, 0, "3"}, RealCase{7, 5, 0, "00007"}, RealCase{0.00001, 0, 6, "0.000010"},
                    RealCase{0.000001, 0, 4, "0.0000"}, RealCase{1e15, 0, 4, "0.0000"},
                    RealCase{123456789012345, 0, 0, "123456789012345"}, RealCase{0, 0, 2, "0.00"}));

// The editor is a Qt program, which sets the process locale from the environment; numbers must
// still be written and read with ".".
class CommaNumpunct : public std::numpunct<char> {
 protected:
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

class CommaLocale : public testing::Test {
 protected:
  void SetUp() override {
    // The global locale gets a comma decimal point and dot grouping, and the previous locale is
    // kept for TearDown.
    FOldGlobal = std::locale::global(std::locale(std::locale::classic(), new CommaNumpunct));
    // The C locale name is copied before setlocale changes it. The first listed locale the system
    // has wins, and if none exists only the C++ locale differs.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    FOldC = previous != nullptr ? previous : "C";
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"})
      if (std::setlocale(LC_ALL, name) != nullptr) break;
  }
  void TearDown() override {
    std::locale::global(FOldGlobal);
    std::setlocale(LC_ALL, FOldC.c_str());
  }
  std::locale FOldGlobal;
  std::string FOldC;
};

TEST_F(CommaLocale, NumbersKeepThePoint) {
  EXPECT_EQ(RealToText(0, 4, 1234.5), "1234.5000");
  EXPECT_EQ(RealToText(0, 2, -0.25), "-0.25");
  EXPECT_DOUBLE_EQ(TextToReal("12.0625"), 12.0625);
  // NowDayCountText must not use the comma decimal point either.
  EXPECT_EQ(NowDayCountText().find(','), std::string::npos);
}

// The empty string counts as numeric, surrounding spaces are allowed, and exponent notation is
// rejected.
TEST(NumericText, RecognisesPdfNumbers) {
  struct {
    const char* text;
    bool numeric;
  } cases[] = {{"12", true},   {"-1.5", true}, {"  7 ", true}, {"", true},    {"1.2.3", false},
               {"1-2", false}, {"abc", false}, {".5", true},   {"1e5", false}};
  for (const auto& c : cases) EXPECT_EQ(IsNumericText(c.text), c.numeric) << c.text;
}

// Text that does not parse gives 0, and so does an integer part as large as 99999999999.
// 1.1234567891 comes back as 1.123456789, keeping nine decimals.
TEST(NumericText, TextToRealFollowsItsParts) {
  struct {
    const char* text;
    double value;
  } cases[] = {{"-0.5", -0.5}, {"-.5", -0.5},      {"12.0625", 12.0625},          {"42", 42},
               {"x", 0},       {"99999999999", 0}, {"1.1234567891", 1.123456789}, {"-", 0},
               {"3.", 3}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(TextToReal(c.text), c.value) << c.text;
}

TEST(NumericText, RoundsHalvesToEven) {
  EXPECT_EQ(RoundHalfEven(2.5), 2);
  EXPECT_EQ(RoundHalfEven(3.5), 4);
  EXPECT_EQ(RoundHalfEven(-2.5), -2);
  EXPECT_EQ(RoundHalfEven(2.6), 3);
  // Values beyond int64 give INT64_MAX, and NaN gives 0.
  EXPECT_EQ(RoundHalfEven(1e300), INT64_MAX);
  EXPECT_EQ(RoundHalfEven(std::nan("")), 0);
  // LowInt32 keeps the low 32 bits. ParseInt32Def returns its default for text out of int32 range
  // or with non-digits.
  EXPECT_EQ(LowInt32(0x100000005LL), 5);
  EXPECT_EQ(ParseInt32Def("2147483648", -7), -7);
  EXPECT_EQ(ParseInt32Def("-2147483648", 0), INT32_MIN);
  EXPECT_EQ(ParseInt32Def("12a", 3), 3);
}

class TimeZone : public testing::Test {
 protected:
  // tzset makes the C library reread TZ before the next time conversion.
  void Use(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();
  }
  void TearDown() override {
    if (FOld.empty())
      unsetenv("TZ");
    else
      setenv("TZ", FOld.c_str(), 1);
    tzset();
  }
  // The old TZ is read when the fixture is constructed, before any Use, so TearDown can restore it
  // or unset it.
  std::string FOld = std::getenv("TZ") != nullptr ? std::getenv("TZ") : "";
};

TEST_F(TimeZone, DateTextCarriesTheZone) {
  using namespace std::chrono;
  // The local time is 14:30 on 5 January. With the second argument false, the time is kept and the
  // zone offset appended. With true under CET-1 it becomes 15:30, and under UTC0 it is unchanged
  // and ends in Z.
  const local_seconds time = local_days{2024y / 1 / 5} + hours(14) + minutes(30);
  Use("CET-1");
  EXPECT_EQ(DateTimeToPDFText(time, false), "D:20240105143000+01'00'");
  EXPECT_EQ(DateTimeToPDFText(time, true), "D:20240105153000+01'00'");
  Use("IST-5:30");
  EXPECT_EQ(DateTimeToPDFText(time, false), "D:20240105143000+05'30'");
  Use("UTC0");
  EXPECT_EQ(DateTimeToPDFText(time, true), "D:20240105143000Z");
  Use("EST5");
  const std::string now = NowToPDFText();
  EXPECT_EQ(now.substr(0, 2), "D:");
  // "D:", 14 digits and a 7-character offset make 23 characters. EST5 is five hours behind UTC, so
  // the offset reads -05'00'.
  EXPECT_EQ(now.size(), 23u);
  EXPECT_EQ(now.substr(now.size() - 7), "-05'00'");
}

}  // namespace
}  // namespace pdfreader
