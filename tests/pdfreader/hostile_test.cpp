// Hostile files through the editor's road (a file loaded by the API object, then the page
// count), each in a child process under a memory limit and an alarm: every one must end with a
// result, at the product's own limits.

#include "pdfreader/pdf_reader_api.h"

#include "tests/pdfreader/hostile_files.h"
#include "tests/pdfreader/test_support.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>

#if defined(__SANITIZE_ADDRESS__)
#define LEAFCAST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LEAFCAST_SANITIZED 1
#endif
#endif

namespace pdfreader {
namespace {

using namespace testing_support;

// Address space of the child: the reader's goal is 256 MB of memory; the rest is room for the
// test program itself and the mapped file.
constexpr rlim_t kAddressSpace = 384ull << 20;
constexpr unsigned kSeconds = 20;

struct TChildResult {
  bool Finished = false;
  std::string Report;  // "<load> <pages> <error>"
  std::string Why;
};

TChildResult LoadInChild(const std::filesystem::path& path, rlim_t addressSpace = kAddressSpace) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {false, {}, "no pipe"};
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    const rlimit limit{addressSpace, addressSpace};
    setrlimit(RLIMIT_AS, &limit);
    alarm(kSeconds);
    TiSEDRovudODE reader;
    const int loaded = reader.LoadFromFile(path);
    const std::string report = std::to_string(loaded) + " " + std::to_string(reader.PageCount()) + " " +
                               std::to_string(reader.LastErrorCode());
    const ssize_t written = write(pipeEnds[1], report.data(), report.size());
    _exit(written == static_cast<ssize_t>(report.size()) ? 0 : 1);
  }
  close(pipeEnds[1]);
  TChildResult result;
  char buffer[256];
  ssize_t n = 0;
  while ((n = read(pipeEnds[0], buffer, sizeof buffer)) > 0) result.Report.append(buffer, static_cast<std::size_t>(n));
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  result.Finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (WIFSIGNALED(status))
    result.Why = "killed by signal " + std::to_string(WTERMSIG(status));
  else if (!result.Finished)
    result.Why = "exit status " + std::to_string(WEXITSTATUS(status));
  return result;
}

TEST(HostileFiles, EachEndsWithAResultWithinBounds) {
#ifdef LEAFCAST_SANITIZED
  GTEST_SKIP() << "sanitizer builds reserve more address space than the limit allows";
#endif
  // "<load> <pages> <error>" of each: the files a sound reading can count are counted; the
  // others end loaded with nothing to count, or refused as too large.
  const std::map<std::string, std::string> expected = {
      {"xref-stream-compressed-entries", "1 0 0"},
      {"xref-stream-plain-entries", "1 1 0"},
      {"xref-stream-entries-10mb", "1 0 0"},
      {"ascii85-zeros", "0 1 6"},
      {"object-streams-held", "1 1 0"},
      {"object-stream-header-numbers", "1 0 0"},
      {"flat-array", "1 1 0"},
      {"unclosed-brackets", "1 1 0"},
      {"many-updates", "1 1 0"},
      {"huge-count", "1 1 0"},
      {"object-limit-names", "1 1 0"},
      {"object-limit-dictionaries", "1 1 0"},
      {"object-streams-held-then-mended", "1 1 0"},
      {"unended-streams", "1 1 0"},
      {"object-stream-shared-body", "0 1 6"},
      {"marked-content-two-steps", "1 1 0"},
      {"long-owner-string", "0 1 5"},
  };
  TempDir dir;
  for (const auto& file : hostile::HostileFiles()) {
    const auto path = dir / (std::string(file.Name) + ".pdf");
    WriteFile(path, file.Make());
    const TChildResult result = LoadInChild(path);
    EXPECT_TRUE(result.Finished) << file.Name << ": " << result.Why;
    EXPECT_EQ(result.Report, expected.at(file.Name)) << file.Name;
    std::filesystem::remove(path);
  }
}

// A chain of decoding steps each near the step's limit holds two outputs at most, and a page's
// text goes before the next one is decoded: the file is read in less room than the goal.
TEST(HostileFiles, LargeStepsAreNotHeldTogether) {
#ifdef LEAFCAST_SANITIZED
  GTEST_SKIP() << "sanitizer builds reserve more address space than the limit allows";
#endif
  constexpr rlim_t kTight = 240ull << 20;
  TempDir dir;
  const auto path = dir / "marked-content-two-steps.pdf";
  WriteFile(path, hostile::MarkedContentTwoSteps());
  const TChildResult result = LoadInChild(path, kTight);
  EXPECT_TRUE(result.Finished) << result.Why;
  EXPECT_EQ(result.Report, "1 1 0");
}

}  // namespace
}  // namespace pdfreader
