// DecodeFilters: the first line is the stream dictionary, the rest its raw data.

#include "pdfreader/pdf_structure.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pdfreader;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = std::min(input.find('\n'), input.size());
  TPDFStructure store(std::make_shared<TPDFBudget>(TPDFLimits{}));
  auto* dict = As<TPDFDictionary>(store.ParseText(input.substr(0, split)));
  if (dict == nullptr) return 0;
  TPDFStream* stream = store.NewStream(std::string(input.substr(std::min(split + 1, input.size()))));
  stream->SetDictionary(dict);
  try {
    (void)stream->DecodeFilters();
  } catch (const EPDFError&) {
    // Limits and impossible predictor rows are reported as errors: the expected outcome.
  }
  return 0;
}
