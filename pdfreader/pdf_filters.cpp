// The stream filter chain: the one place where the decoders are chosen.

#include "pdfreader/pdf_objects.h"

#include "pdfreader/pdf_ascii85.h"
#include "pdfreader/pdf_extra.h"
#include "pdfreader/pdf_flate.h"
#include "pdfreader/pdf_lzw.h"
#include "pdfreader/pdf_structure.h"

#include <vector>

namespace pdfreader {
namespace {

struct TFilterEntry {
  std::string Name;
  const TPDFDictionary* Params = nullptr;
};

std::int32_t ParamValue(const TPDFDictionary* params, const char* key, std::int32_t fallback) {
  const auto* number = As<TPDFNumeric>(params->GetItem(key, true));
  return number != nullptr ? LowInt32(number->GetInt()) : fallback;
}

std::vector<TFilterEntry> FilterList(const TPDFDictionary& dict) {
  std::vector<TFilterEntry> list;
  const TPDFObject* filter = dict.GetItem("Filter", true);
  if (const auto* name = As<TPDFName>(filter)) {
    list.push_back({name->Text()});
  } else if (const auto* array = As<TPDFArray>(filter)) {
    for (int i = 0; i < array->ItemCount(); ++i)
      if (const auto* item = As<TPDFName>(array->ItemAt(i))) list.push_back({item->Text()});
  }
  if (list.empty()) return list;
  const TPDFObject* params = dict.GetItem("DecodeParms", true);
  if (params == nullptr) params = dict.GetItem("DP", true);
  if (const auto* single = As<TPDFDictionary>(params)) {
    list.front().Params = single;
  } else if (const auto* array = As<TPDFArray>(params)) {
    const std::size_t n = std::min<std::size_t>(list.size(), static_cast<std::size_t>(array->ItemCount()));
    for (std::size_t i = 0; i < n; ++i) list[i].Params = As<TPDFDictionary>(array->ItemAt(static_cast<int>(i)));
  }
  return list;
}

}  // namespace

std::string TPDFStream::DecodeFilters() const {
  std::string data = FData;
  TPDFBudget& budget = *Owner()->Budget();
  for (const TFilterEntry& entry : FilterList(*FDictionary)) {
    const bool flate = entry.Name == "FlateDecode" || entry.Name == "Fl";
    const bool ascii85 = entry.Name == "ASCII85Decode" || entry.Name == "A85";
    const bool lzw = entry.Name == "LZWDecode";
    if (!flate && !ascii85 && !lzw) continue;  // passes unchanged
    budget.CheckStop();
    const std::uint64_t allowance = budget.StepAllowance();
    try {
      if (flate) {
        // Damage gives what could be inflated; passing the allowance is not damage but more
        // than the document may cost, and fails the reading like any other limit.
        std::string inflated = InflateText(data, allowance);
        // Each step's input goes before the next output is made: a chain of large steps
        // holds two of them at most.
        std::string().swap(data);
        if (entry.Params != nullptr) {
          TPredictorParams params;
          params.Predictor = ParamValue(entry.Params, "Predictor", 1);
          params.Colors = ParamValue(entry.Params, "Colors", 1);
          params.BitsPerComponent = ParamValue(entry.Params, "BitsPerComponent", 8);
          params.Columns = ParamValue(entry.Params, "Columns", 1);
          data = ApplyPredictor(inflated, params);
          std::string().swap(inflated);
        } else {
          data = std::move(inflated);
        }
      } else if (ascii85) {
        data = DecodeASCII85(data, allowance);
      } else {
        TPDFLZWDecompressor decompressor(allowance);
        decompressor.FillOrder = 1;
        decompressor.InitialCodeSize = 9;
        const auto* early =
            entry.Params != nullptr ? As<TPDFNumeric>(entry.Params->GetItem("EarlyChange", true)) : nullptr;
        decompressor.EarlyChange = early == nullptr || early->GetInt() == 1;
        data = decompressor.Decompress(data);
      }
    } catch (const EPDFLimitError&) {
      // The work up to the allowance was done and counts against the document.
      budget.Spend(allowance);
      throw;
    }
    budget.Spend(data.size());
  }
  return data;
}

}  // namespace pdfreader
