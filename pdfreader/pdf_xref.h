#pragma once

// The cross-reference reader: finds the last cross-reference section of a file held in memory,
// reads it and every older section it chains to (tables, streams, hybrid files) and reports
// entries, trailers and section offsets through callbacks. It keeps nothing itself.

#include "pdfreader/pdf_limits.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace pdfreader {

// A read-only stream over the file text; the text belongs to the document and must stay
// unchanged while the stream exists.
class TXRStringStream {
 public:
  enum class TOrigin { Beginning, Current, End };

  explicit TXRStringStream(std::string_view text) : FData(text) {}
  std::int64_t Read(char* buffer, std::int64_t n);
  std::int64_t Seek(std::int64_t offset, TOrigin origin);
  std::int64_t Size() const { return static_cast<std::int64_t>(FData.size()); }
  std::string_view Text() const { return FData; }

 private:
  std::string_view FData;
  std::int64_t FPosition = 0;
};

class TPDFXRefReader {
 public:
  // (object number, field 2, field 3, type): 'n' offset/generation, 'c' container/index,
  // 'f' next free/generation, ' ' a stream entry of any other type.
  // Offsets in files of any size are 64-bit.
  using TEntryEvent = std::function<void(std::int32_t, std::int64_t, std::int32_t, char)>;
  using TTrailerEvent = std::function<void(const std::string&)>;
  using TSectionEvent = std::function<int(std::int64_t)>;

  // budget: shared with the document, so the stores made per section count against it.
  TPDFXRefReader(TXRStringStream& stream, TPDFBudgetRef budget);

  // A window of the file text (not a copy: the text outlives the reader).
  std::string_view ReadAt(std::int64_t offset, std::int64_t n);
  std::int64_t FindStartXRef();
  // Reads the section at offset and every section it chains to; the result of the whole read.
  bool ReadXRefSection(std::int64_t offset);
  // One section each, its keyword ending just before position: its entries and its trailer.
  // The older sections it names are not read here but handed back for ReadXRefSection to
  // walk: prev, and for a table the stream section of a hybrid file, xrefStm.
  bool ReadXRefTable(std::int64_t position, std::optional<std::int64_t>& prev, std::optional<std::int64_t>& xrefStm);
  bool ReadXRefStream(std::int64_t position, std::optional<std::int64_t>& prev);
  bool ReadSubsectionHeader(std::int64_t& position, std::int64_t& first, std::int64_t& count);

  TEntryEvent OnXRefEntry;
  TTrailerEvent OnTrailer;
  TSectionEvent OnXRefSection;
  // Set when a stream section lists entries past its own /Size (its data or /Index hold more);
  // the entries are read as /Index or /Size say all the same.
  bool ListedPastSize = false;

 private:
  enum class TSectionState { Reading, Succeeded, Failed };

  // Where the section asked for at offset starts (just after its keyword), and its kind.
  bool LocateSection(std::int64_t offset, std::int64_t& position, bool& isStream);

  TXRStringStream& FStream;
  TPDFBudgetRef FBudget;
  // Sections by the position of their keyword: one still being read is a loop, one already
  // read is not read again (a chain of k sections that name each other twice would otherwise
  // be read 2^k times).
  std::map<std::int64_t, TSectionState> FSections;
};

}  // namespace pdfreader
