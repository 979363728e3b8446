#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace pdfreader {

// Raised where reading a file cannot go on; callers that read untrusted files turn it into a
// failed load or an empty result.
class EPDFError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Raised when decoding would pass the output cap: taken like a failed allocation.
class EPDFLimitError : public EPDFError {
 public:
  using EPDFError::EPDFError;
};

// Raised when whoever reads the file asked the reading to stop. It says nothing about the file,
// so it is kept apart from EPDFError: no damage handling may take it for a fault of the file.
class EPDFStopped : public std::exception {
 public:
  const char* what() const noexcept override { return "reading stopped"; }
};

// Asked now and then, on the reading thread, while a document is read; once it answers true the
// reading ends with EPDFStopped. A caller whose user may give up on a slow file sets it (for
// example over an atomic flag it owns), so that the reading does not run on after that.
using TPDFStopTest = std::function<bool()>;

// What one document may cost. Every file is untrusted, so decoded output, nesting and the
// number of objects are bounded; tests set small values. The defaults keep a page count under
// 256 MB of memory and a couple of seconds whatever the file, with room for the largest
// streams real documents carry.
struct TPDFLimits {
  std::uint64_t MaxDecodedSize = 64ull * 1024 * 1024;    // one decoding step and one filter chain
  std::uint64_t MaxDecodedTotal = 256ull * 1024 * 1024;  // all decoding of one document
  int MaxDepth = 256;                                    // nesting of arrays and dictionaries, and every recursive walk
  std::uint64_t MaxObjects = 1'000'000;                  // objects one store may hold
  // Decoded object streams kept for reuse; older ones are dropped beyond this.
  std::uint64_t MaxObjectStreamCache = 32ull * 1024 * 1024;
};

// The running decode account of one document, shared by the short-lived stores it makes.
class TPDFBudget {
 public:
  explicit TPDFBudget(const TPDFLimits& limits = {}, TPDFStopTest stop = {})
      : FLimits(limits), FStop(std::move(stop)) {}

  const TPDFLimits& Limits() const { return FLimits; }
  const TPDFStopTest& StopTest() const { return FStop; }
  // Counts items of a long loop (entries, kids, objects made; a large text counts as many);
  // every few thousand, a look whether the reading was asked to stop.
  void NoteWork(std::uint64_t items = 1) {
    FWork += items;
    if (FWork < FNextLook) return;
    FNextLook = FWork + kWorkBetweenLooks;
    CheckStop();
  }
  // Raises EPDFStopped once the stop test answered true, now or before.
  void CheckStop() {
    if (StopRequested()) throw EPDFStopped();
  }
  // Ends the stop tests, telling whether the reading was asked to stop: the test is not asked
  // again and no later look stops, since what is done with the document after its reading
  // must not stop half-way.
  bool EndStopTests() {
    const bool stopped = StopRequested();
    FStop = nullptr;
    FStopped = false;
    return stopped;
  }
  // Whether the stop test answered true, now or before. It is asked at every look, also after
  // it answered true, so that its owner sees how far a reading went on after the stop.
  bool StopRequested() {
    if (FStop && FStop()) FStopped = true;
    return FStopped;
  }
  // Largest output the next decoding step may produce.
  std::uint64_t StepAllowance() const;
  // Books decoded bytes, also the work of a step that stopped at its allowance.
  void Spend(std::uint64_t bytes);
  // Books bytes that are read again out of decoded data (an object's text inside an object
  // stream); raises EPDFLimitError once the document's total would be passed, since a file
  // may have the same large text read over and over.
  void Charge(std::uint64_t bytes);

 private:
  TPDFLimits FLimits;
  std::uint64_t FSpent = 0;
  TPDFStopTest FStop;
  bool FStopped = false;
  static constexpr std::uint64_t kWorkBetweenLooks = 4096;
  std::uint64_t FWork = 0;
  std::uint64_t FNextLook = kWorkBetweenLooks;
};

using TPDFBudgetRef = std::shared_ptr<TPDFBudget>;

}  // namespace pdfreader
