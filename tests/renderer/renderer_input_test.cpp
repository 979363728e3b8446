/*
 * Checks two input paths of the renderer: ParseRendererOptions on command lines and
 * ApplyJobParameter on single job values. Each table pairs an input with whether it must be
 * accepted. A refused command line must produce error text, and a refused job value must leave
 * JobParameters at its defaults.
 */
#include "common/protocol/renderer_protocol.h"
#include "renderer/job_parameters.h"
#include "renderer/renderer_options.h"

#include <gtest/gtest.h>

namespace {

namespace rp = renderer_protocol;

TEST(RendererOptions, TakesTheEditorsLineAndRefusesOthers) {
  struct Case {
    QStringList arguments;
    bool accepted;
    int quality;
  };
  // Cases expect -M to be required (endpoint "5"), -Q 75 and 100 to be taken, and 101, a
  // non-number or an unknown option to be refused.
  const Case cases[] = {
      {{"-M5", "-S1", "-P0", "-Aqvl", "-D0", "-F0", "-E2", "-G", "-Q100"}, true, 100},
      {{"-M5", "-Q75"}, true, 75},
      {{"-S1", "-Q100"}, false, 0},
      {{"-M5", "-Q101"}, false, 0},
      {{"-M5", "-Qhigh"}, false, 0},
      {{"-M5", "--output=/etc"}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    RendererOptions options;
    QString error;
    EXPECT_EQ(ParseRendererOptions(c.arguments, options, error), c.accepted);
    if (c.accepted) {
      EXPECT_EQ(options.Endpoint, "5");
      EXPECT_EQ(options.Quality, c.quality);
    } else {
      EXPECT_FALSE(error.isEmpty());
    }
  }
}

// Numbers that make no sense are refused and leave the job as it was.
TEST(JobParameters, RefusesValuesThatMakeNoSense) {
  struct Case {
    std::uint64_t code;
    QByteArray text;
    bool accepted;
  };
  // The explicit length keeps the trailing NUL in each value, as a sent value carries it.
  const Case cases[] = {
      {rp::kResolution, QByteArray("300\0", 4), true},
      {rp::kResolution, QByteArray("0\0", 2), false},
      {rp::kResolution, QByteArray("100000\0", 7), false},
      {rp::kResolution, QByteArray("12x\0", 4), false},
      {rp::kSmoothing, QByteArray("2\0", 2), false},
      {rp::kPdfPath, QByteArray("\0", 1), false},
      {42, QByteArray("1\0", 2), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    JobParameters parameters;
    EXPECT_EQ(ApplyJobParameter(parameters, c.code, c.text), c.accepted);
    // Resolution starts at 125 and reads 300 only after the accepted 300 case, and Smoothing stays
    // true, so a refused value changes nothing.
    EXPECT_EQ(parameters.Resolution, c.accepted && c.code == rp::kResolution ? 300 : 125);
    EXPECT_TRUE(parameters.Smoothing);
  }
}

}  // namespace
