#include "pdfreader/pdf_object_scan.h"

#include "pdfreader/pdf_chars.h"
#include "pdfreader/pdf_extra.h"

namespace pdfreader {
namespace {

// How far a scan goes between two reports of how far it has come, or how many keywords it
// looks at: a file of little else than keywords is reported on as often as a plain one.
constexpr std::size_t kReportStep = 2u << 20;
constexpr std::size_t kReportKeywords = 4096;

// The definition whose keyword "obj" starts at p: white space, the generation, white space and
// the number stand before it, and nothing of a word before the number.
bool DefinitionBefore(std::string_view text, std::size_t p, TObjectDefinition& found) {
  std::size_t i = p;
  auto skip = [&](bool digits) {
    const std::size_t end = i;
    while (i > 0 && (digits ? IsPdfDigit(text[i - 1]) : IsPdfWhite(text[i - 1]))) --i;
    return end - i;
  };
  if (skip(false) == 0) return false;
  const std::size_t generationEnd = i;
  if (skip(true) == 0) return false;
  const std::size_t generationStart = i;
  if (skip(false) == 0) return false;
  const std::size_t numberEnd = i;
  if (skip(true) == 0) return false;
  if (i > 0 && !IsPdfWhite(text[i - 1]) && !IsPdfDelimiter(text[i - 1])) return false;
  found.Number = ParseInt32Def(text.substr(i, numberEnd - i), -1);
  found.Generation = ParseInt32Def(text.substr(generationStart, generationEnd - generationStart), -1);
  found.Offset = static_cast<std::int64_t>(i);
  return found.Number >= 0 && found.Generation >= 0;
}

// The next "stream" keyword at or after from that opens stream data (an end of line follows).
std::size_t NextStreamKeyword(std::string_view text, std::size_t from) {
  for (std::size_t p = text.find("stream", from); p != std::string_view::npos; p = text.find("stream", p + 6)) {
    const bool ending = p >= 3 && text.substr(p - 3, 3) == "end";
    const std::size_t after = p + 6;
    if (!ending && after < text.size() && (text[after] == '\r' || text[after] == '\n')) return p;
  }
  return std::string_view::npos;
}

}  // namespace

std::vector<TObjectDefinition> ScanObjectDefinitions(std::string_view text,
                                                     const std::function<void(std::size_t)>& passed) {
  std::vector<TObjectDefinition> found;
  std::size_t stream = NextStreamKeyword(text, 0);
  std::size_t p = text.find("obj");
  std::size_t reported = 0;
  std::size_t keywords = 0;
  // Where the last search for "endstream" began, and what it found: a stream that is never
  // ended must not send every later stream through the rest of the file again.
  std::size_t endSearchFrom = std::string_view::npos;
  std::size_t endFound = std::string_view::npos;
  while (p != std::string_view::npos) {
    // Behind both the next keyword and the next stream, nothing is read again.
    const std::size_t behind = std::min(p, stream) >= 16 ? std::min(p, stream) - 16 : 0;
    if (passed && (behind > reported + kReportStep || ++keywords % kReportKeywords == 0)) {
      passed(std::max(behind, reported));
      reported = std::max(behind, reported);
    }
    if (stream != std::string_view::npos && stream < p) {
      // Stream data may hold anything: go on after its "endstream" (or after the keyword when
      // the stream is cut off).
      const std::size_t from = stream + 6;
      if (endSearchFrom == std::string_view::npos || from < endSearchFrom ||
          (endFound != std::string_view::npos && endFound < from)) {
        endSearchFrom = from;
        endFound = text.find("endstream", from);
      }
      const std::size_t end = endFound;
      const std::size_t resume = end != std::string_view::npos ? end + 9 : stream + 6;
      stream = NextStreamKeyword(text, resume);
      if (p < resume) p = text.find("obj", resume);
      continue;
    }
    TObjectDefinition definition;
    if (DefinitionBefore(text, p, definition)) {
      // Noted while these bytes are at hand: the file is not read here again.
      definition.ObjectStream = text.substr(p, 512).find("/ObjStm") != std::string_view::npos;
      found.push_back(definition);
    }
    p = text.find("obj", p + 3);
  }
  if (passed) passed(text.size());
  return found;
}

std::string_view LastTrailerText(std::string_view text, const std::function<void(std::size_t)>& passed) {
  // Window by window (overlapping by the keyword's length), so that a file without the keyword
  // is never searched in one stretch.
  constexpr std::string_view kKeyword = "trailer";
  std::size_t last = std::string_view::npos;
  for (std::size_t start = 0; start < text.size(); start += kReportStep) {
    const std::string_view window = text.substr(start, kReportStep + kKeyword.size() - 1);
    for (std::size_t p = window.find(kKeyword); p != std::string_view::npos; p = window.find(kKeyword, p + 1))
      last = start + p;
    if (passed) passed(start);
  }
  if (passed) passed(text.size());
  if (last == std::string_view::npos) return {};
  return text.substr(last + kKeyword.size());
}

}  // namespace pdfreader
