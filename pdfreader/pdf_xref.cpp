#include "pdfreader/pdf_xref.h"

#include "pdfreader/pdf_chars.h"
#include "pdfreader/pdf_extra.h"
#include "pdfreader/pdf_structure.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace pdfreader {
namespace {

constexpr std::int64_t kTailWindow = 1024;
constexpr std::int64_t kDigitsBeforeEOF = 5000;
constexpr std::int64_t kSectionWindow = 1024;
constexpr std::int64_t kHeaderWindow = 20;
constexpr std::int64_t kEntryLength = 20;
constexpr std::int64_t kTrailerWindow = 2048;

std::int32_t NumberValue(const TPDFObject* object) { return LowInt32(As<TPDFNumeric>(object)->GetInt()); }

std::int64_t OffsetValue(const TPDFObject* object) { return As<TPDFNumeric>(object)->GetInt(); }

}  // namespace

std::int64_t TXRStringStream::Read(char* buffer, std::int64_t n) {
  const std::int64_t count = std::max<std::int64_t>(0, std::min(n, Size() - FPosition));
  if (count > 0) std::memcpy(buffer, FData.data() + FPosition, static_cast<std::size_t>(count));
  FPosition += count;
  return count;
}

std::int64_t TXRStringStream::Seek(std::int64_t offset, TOrigin origin) {
  if (origin == TOrigin::Beginning)
    FPosition = offset;
  else if (origin == TOrigin::Current)
    FPosition += offset;
  else
    FPosition = Size() + offset;
  FPosition = std::clamp<std::int64_t>(FPosition, 0, Size());
  return FPosition;
}

TPDFXRefReader::TPDFXRefReader(TXRStringStream& stream, TPDFBudgetRef budget)
    : FStream(stream), FBudget(std::move(budget)) {}

std::string_view TPDFXRefReader::ReadAt(std::int64_t offset, std::int64_t n) {
  offset = std::max<std::int64_t>(offset, 0);
  n = std::min(n, FStream.Size() - offset);
  if (n <= 0) return {};
  FStream.Seek(offset, TXRStringStream::TOrigin::Beginning);
  const std::int64_t start = FStream.Seek(0, TXRStringStream::TOrigin::Current);
  FStream.Seek(n, TXRStringStream::TOrigin::Current);
  return FStream.Text().substr(static_cast<std::size_t>(start), static_cast<std::size_t>(n));
}

std::int64_t TPDFXRefReader::FindStartXRef() {
  const std::int64_t size = FStream.Size();
  const std::int64_t windowStart = std::max<std::int64_t>(0, size - kTailWindow);
  const std::string_view window = ReadAt(windowStart, kTailWindow);
  const std::size_t eof = window.rfind("%%EOF");
  if (eof != std::string::npos) {
    const std::int64_t e = windowStart + static_cast<std::int64_t>(eof);
    const std::int64_t n = std::min(kDigitsBeforeEOF, e);
    const std::string_view before = ReadAt(e - n, n);
    if (before.empty()) return 0;
    // Whatever digits stand last before "%%EOF" are taken; "startxref" is not looked for.
    std::size_t end = before.size();
    while (end > 0 && IsPdfWhite(before[end - 1])) --end;
    std::size_t start = end;
    while (start > 0 && IsPdfDigit(before[start - 1])) --start;
    return ParseInt64Def(before.substr(start, end - start), 0);
  }
  const std::size_t keyword = window.find("startxref");
  if (keyword == std::string_view::npos) return 0;
  std::size_t p = keyword + 9;
  while (p < window.size() && IsPdfWhite(window[p])) ++p;
  if (p >= window.size()) return 0;
  std::size_t q = p;
  while (q < window.size() && IsPdfDigit(window[q])) ++q;
  return ParseInt64Def(window.substr(p, q - p), 0);
}

bool TPDFXRefReader::LocateSection(std::int64_t offset, std::int64_t& position, bool& isStream) {
  const std::int64_t start = std::max<std::int64_t>(0, static_cast<std::int64_t>(offset) - 10);
  const std::string_view window = ReadAt(start, kSectionWindow);
  const std::size_t txref = window.find("txref");
  std::size_t xref = window.find("xref");
  const std::size_t obj = window.find(" obj");
  if (txref != std::string::npos && xref != std::string::npos && xref == txref + 1) xref = std::string::npos;
  isStream = false;
  if (xref == std::string::npos && obj != std::string::npos) {
    isStream = true;
    position = start + static_cast<std::int64_t>(obj) + 4;
    return true;
  }
  if (xref != std::string::npos && (obj == std::string::npos || obj > xref)) {
    position = start + static_cast<std::int64_t>(xref) + 4;
    return true;
  }
  return false;
}

bool TPDFXRefReader::ReadXRefSection(std::int64_t offset) {
  // Chains are walked in a loop, so a file of any number of incremental updates is read without
  // deepening the stack; each section is still read once. A hybrid section's /XRefStm starts a
  // chain of its own, walked to its end (on a stack of walks, not of calls) before the /Prev of
  // that section is followed. Sections report their offsets oldest first, once the whole chain
  // behind them has been read; the result of an /XRefStm chain does not decide the outer one's.
  struct TRead {
    std::int64_t Offset;
    std::int64_t Position;  // -1: a section read before, which keeps its result
  };
  struct TWalk {
    std::int64_t Current;
    std::vector<TRead> Chain;
    std::optional<std::int64_t> Prev;  // where the walk goes on once its /XRefStm chain ends
    bool AwaitsNested = false;
    bool Done = false;
    bool Result = false;
  };
  std::vector<TWalk> walks;
  walks.push_back({offset});
  try {
    for (;;) {
      FBudget->CheckStop();
      const std::size_t top = walks.size() - 1;
      if (walks[top].Done) {
        const TWalk& walk = walks[top];
        for (auto it = walk.Chain.rbegin(); it != walk.Chain.rend(); ++it) {
          if (it->Position >= 0)
            FSections[it->Position] = walk.Result ? TSectionState::Succeeded : TSectionState::Failed;
          if (walk.Result && OnXRefSection) OnXRefSection(it->Offset);
        }
        const bool result = walk.Result;
        walks.pop_back();
        if (walks.empty()) return result;
        continue;
      }
      if (walks[top].AwaitsNested) {
        TWalk& walk = walks[top];
        walk.AwaitsNested = false;
        if (walk.Prev) {
          walk.Current = *walk.Prev;
        } else {
          walk.Result = true;
          walk.Done = true;
        }
        continue;
      }
      TWalk& walk = walks[top];
      std::int64_t position = 0;
      bool isStream = false;
      if (!LocateSection(walk.Current, position, isStream)) {
        walk.Done = true;
        continue;
      }
      const auto known = FSections.find(position);
      if (known != FSections.end()) {
        // A loop fails the walk; a section read before keeps its result and is not read again.
        if (known->second == TSectionState::Succeeded) {
          walk.Chain.push_back({walk.Current, -1});
          walk.Result = true;
        }
        walk.Done = true;
        continue;
      }
      FSections[position] = TSectionState::Reading;
      walk.Chain.push_back({walk.Current, position});
      std::optional<std::int64_t> prev;
      std::optional<std::int64_t> xrefStm;
      if (!(isStream ? ReadXRefStream(position, prev) : ReadXRefTable(position, prev, xrefStm))) {
        walk.Done = true;
        continue;
      }
      walk.Prev = prev;
      walk.AwaitsNested = true;
      if (xrefStm) walks.push_back({*xrefStm});  // invalidates walk
    }
  } catch (...) {
    for (const TWalk& walk : walks)
      for (const TRead& read : walk.Chain)
        if (read.Position >= 0) FSections[read.Position] = TSectionState::Failed;
    throw;
  }
}

bool TPDFXRefReader::ReadSubsectionHeader(std::int64_t& position, std::int64_t& first, std::int64_t& count) {
  const std::string_view text = ReadAt(position, kHeaderWindow);
  if (text.find("trailer") != std::string::npos) return false;
  std::size_t p = 0;
  auto runOut = [&text, &p] {
    if (p >= text.size()) throw EPDFError("cross-reference subsection header is cut off");
  };
  runOut();
  while (!IsPdfDigit(text[p])) {
    ++p;
    runOut();
  }
  std::size_t q = p;
  while (q < text.size() && IsPdfDigit(text[q])) ++q;
  first = ParseInt32Def(text.substr(p, q - p), -1);
  p = q + 1;
  runOut();
  while (!IsPdfDigit(text[p])) {
    ++p;
    runOut();
  }
  q = p;
  while (q < text.size() && IsPdfDigit(text[q])) ++q;
  count = ParseInt32Def(text.substr(p, q - p), 0);
  p = q + 1;
  runOut();
  while (!IsPdfDigit(text[p])) {
    ++p;
    runOut();
  }
  position += static_cast<std::int64_t>(p);
  return first >= 0 && count > 0;
}

bool TPDFXRefReader::ReadXRefTable(std::int64_t position, std::optional<std::int64_t>& prev,
                                   std::optional<std::int64_t>& xrefStm) {
  std::int64_t first = 0;
  std::int64_t count = 0;
  while (ReadSubsectionHeader(position, first, count)) {
    // Entries are reported only for lines that are really there: a huge count reads no more
    // than the file holds, and the entries end where a line does not start with a digit (the
    // trailer, or the end of the text).
    const std::string_view lines = ReadAt(position, std::min<std::int64_t>(count, FStream.Size()) * kEntryLength);
    std::size_t p = 0;
    for (std::int64_t number = first; number < first + count && number <= INT32_MAX; ++number) {
      if (p + 18 > lines.size() || !IsPdfDigit(lines[p])) break;
      const std::string_view entry = lines.substr(p, 18);
      const std::int64_t offset = ParseInt64Def(entry.substr(0, 10), 0);
      const std::int32_t generation = ParseInt32Def(entry.substr(11, 5), 0);
      const char type = entry[17];
      if (OnXRefEntry) OnXRefEntry(static_cast<std::int32_t>(number), offset, generation, type);
      p += 18;
      while (p < lines.size() && (lines[p] == ' ' || lines[p] == '\n' || lines[p] == '\r')) ++p;
    }
    position += static_cast<std::int64_t>(std::min(p, lines.size()));
  }

  std::string_view rest = ReadAt(position, kTrailerWindow);
  const std::size_t keyword = rest.find("trailer");
  if (keyword == std::string_view::npos) return false;
  rest.remove_prefix(keyword + 7);
  if (rest.find("<<") == std::string_view::npos || rest.find(">>") == std::string_view::npos) return false;
  TPDFStructure store(FBudget);
  const auto* trailer = As<TPDFDictionary>(store.ParseText(rest));
  if (trailer == nullptr) return false;
  if (OnTrailer) OnTrailer(trailer->ToText());
  if (const TPDFObject* stm = As<TPDFNumeric>(trailer->GetItem("XRefStm", false))) xrefStm = OffsetValue(stm);
  if (const TPDFObject* prevNumber = As<TPDFNumeric>(trailer->GetItem("Prev", false))) prev = OffsetValue(prevNumber);
  return true;
}

bool TPDFXRefReader::ReadXRefStream(std::int64_t position, std::optional<std::int64_t>& prev) {
  // The dictionary is read whole, however long (a long /Index), within what one decoding step
  // may be; the parse is bounded by the limits on objects and nesting.
  const std::string_view text =
      ReadAt(position, static_cast<std::int64_t>(std::min<std::uint64_t>(FBudget->Limits().MaxDecodedSize, INT64_MAX)));
  TPDFStructure store(FBudget);
  auto* dict = As<TPDFDictionary>(store.ParseText(text));
  if (dict == nullptr || dict->GetTypeName() != "XRef" || As<TPDFNumeric>(dict->GetItem("Size", false)) == nullptr)
    return false;

  std::vector<std::pair<std::int64_t, std::int64_t>> pairs;
  const auto* index = As<TPDFArray>(dict->GetItem("Index", false));
  if (index != nullptr) {
    auto value = [index](int i) -> std::int64_t {
      const auto* number = As<TPDFNumeric>(index->ItemAt(i));
      return number != nullptr ? LowInt32(number->GetInt()) : 0;
    };
    for (int i = 0; i + 1 < index->ItemCount(); i += 2) pairs.emplace_back(value(i), value(i + 1));
  } else {
    pairs.emplace_back(0, NumberValue(dict->GetItem("Size", false)));
  }
  const auto* prevNumber = As<TPDFNumeric>(dict->GetItem("Prev", false));
  const std::int64_t prevOffset = prevNumber != nullptr ? OffsetValue(prevNumber) : 0;

  // A section whose entries cannot be read is not a section: the file is read for its objects.
  const auto* widths = As<TPDFArray>(dict->GetItem("W", false));
  if (widths == nullptr || widths->ItemCount() < 3) return false;
  std::int64_t w[3];
  for (int i = 0; i < 3; ++i) {
    const auto* number = As<TPDFNumeric>(widths->ItemAt(i));
    w[i] = number != nullptr ? LowInt32(number->GetInt()) : 0;
  }
  // The data follows the first "stream" after the dictionary.
  const std::size_t keyword = text.find("stream", static_cast<std::size_t>(std::max(dict->EndPos - 1, 0)));
  const auto* length = As<TPDFNumeric>(dict->GetItem("Length", false));
  std::string data;
  if (keyword != std::string_view::npos && length != nullptr) {
    std::size_t dataStart = keyword + 6;
    if (dataStart < text.size() && text[dataStart] == '\n')
      dataStart += 1;
    else if (dataStart < text.size() && text[dataStart] == '\r')
      dataStart += 2;
    data = std::string(ReadAt(position + static_cast<std::int64_t>(dataStart), length->GetInt()));
  }
  if (data.empty()) return false;
  TPDFStream* stream = store.NewStream(data);
  stream->SetDictionary(dict);
  const std::string decoded = stream->DecodeFilters();
  std::size_t read = 0;
  auto readWide = [&decoded, &read](std::int64_t width) -> std::int64_t {
    std::uint64_t value = 0;
    for (std::int64_t i = 0; i < width; ++i) value = (value << 8) | static_cast<unsigned char>(decoded[read++]);
    return static_cast<std::int64_t>(value);
  };
  auto readField = [&decoded, &read](std::int64_t width) -> std::int32_t {
    std::uint32_t value = 0;
    for (std::int64_t i = 0; i < width; ++i) value = (value << 8) | static_cast<unsigned char>(decoded[read++]);
    return static_cast<std::int32_t>(value);
  };
  const std::int64_t entrySize =
      std::max<std::int64_t>(w[0], 0) + std::max<std::int64_t>(w[1], 0) + std::max<std::int64_t>(w[2], 0);
  // Entries only for data that is there: a huge /Size or /Index count reads no further.
  std::int64_t pastLast = 0;  // one past the highest number read
  for (const auto& [firstNumber, count] : pairs) {
    for (std::int64_t number = firstNumber; number < firstNumber + count && number <= INT32_MAX; ++number) {
      if (entrySize == 0 || static_cast<std::int64_t>(decoded.size() - read) < entrySize) break;
      pastLast = std::max(pastLast, number + 1);
      const std::int32_t type = w[0] == 0 ? 1 : readField(w[0]);
      // An offset may pass 32 bits in a large file; other fields are kept in 32 bits.
      const std::int64_t wide = readWide(w[1]);
      const std::int32_t field3 = readField(w[2]);
      const char kind = type == 0 ? 'f' : type == 1 ? 'n' : type == 2 ? 'c' : ' ';
      if (OnXRefEntry) {
        if (kind == ' ')
          OnXRefEntry(static_cast<std::int32_t>(number), 0, 0, ' ');
        else
          OnXRefEntry(static_cast<std::int32_t>(number), kind == 'n' ? wide : LowInt32(wide), field3, kind);
      }
    }
  }
  // Without /Index, whole entries left in the data after /Size of them are listed past it.
  const bool moreData =
      index == nullptr && entrySize > 0 && static_cast<std::int64_t>(decoded.size() - read) >= entrySize;
  if (pastLast > NumberValue(dict->GetItem("Size", false)) || moreData) ListedPastSize = true;
  if (OnTrailer) OnTrailer(dict->ToText());
  if (prevOffset > 0) prev = prevOffset;
  return true;
}

}  // namespace pdfreader
