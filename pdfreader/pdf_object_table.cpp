// The document's object table: entries from the cross reference, verified definitions, and
// indirect objects parsed on first use (from the file text or from an object stream).

#include "pdfreader/pdf_document.h"

#include "pdfreader/pdf_extra.h"
#include "pdfreader/pdf_text_scan.h"
#include "pdfreader/pdf_xref.h"

#include <algorithm>
#include <new>
#include <optional>

namespace pdfreader {
namespace {

constexpr std::size_t kVerifyWindow = 512;
constexpr std::size_t kMinObjectBytes = 8;
constexpr std::uint32_t kBoundary = UINT32_MAX;
constexpr std::size_t kReleaseStep = 2u << 20;
// Objects parsed inside one another: a /Length reference, an object stream's container.
constexpr int kMaxFetchDepth = 32;
// An object's text counts as one item of work per this many bytes.
constexpr std::size_t kTextBytesPerItem = 1024;

std::int64_t IndexKey(std::int32_t number, std::int32_t generation) {
  return (static_cast<std::int64_t>(number) << 32) | static_cast<std::uint32_t>(generation);
}

std::int64_t KeyOf(const TPDFIndObj* entry) { return IndexKey(entry->ObjectNumber, entry->Generation); }

// "N G obj" at offset.
bool DefinitionAt(std::string_view text, std::int64_t offset, std::int32_t number, std::int32_t generation) {
  if (offset < 0 || offset >= static_cast<std::int64_t>(text.size())) return false;
  std::string_view head = text.substr(static_cast<std::size_t>(offset), kVerifyWindow);
  return ReadIntToken(head) == number && ReadIntToken(head) == generation && ReadKeyword(head) == "obj";
}

// Checks that go through a mapped file in order hand back what lies behind them, so a large
// file never stays resident as a whole.
struct TReleaseBehind {
  TPDFFileMapping* Mapping;
  std::size_t Released = 0;
  void operator()(std::int64_t offset) {
    if (Mapping == nullptr || offset <= 0 || static_cast<std::size_t>(offset) <= Released + kReleaseStep) return;
    Mapping->Release(Released, static_cast<std::size_t>(offset));
    Released = static_cast<std::size_t>(offset);
  }
  void Rest(std::size_t end) const {
    if (Mapping != nullptr) Mapping->Release(Released, end);
  }
};

std::string_view Slice(std::string_view text, std::int64_t start, std::int64_t length) {
  if (start < 0 || length <= 0 || start >= static_cast<std::int64_t>(text.size())) return {};
  return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length));
}

}  // namespace

// ---- reading the cross reference ----

bool TPDFDocument::ReadCrossReference() {
  TXRStringStream stream(FileText);
  TPDFXRefReader reader(stream, FBudget);
  reader.OnXRefEntry = [this](std::int32_t number, std::int64_t second, std::int32_t third, char type) {
    OnXRefEntry(number, second, third, type);
  };
  reader.OnTrailer = [this](const std::string& text) { OnTrailer(text); };
  reader.OnXRefSection = [this](std::int64_t offset) { return OnXRefSection(offset); };
  Trailer = nullptr;
  XRefEntries.clear();
  XRefEntries.reserve(1000);
  // An object needs at least the bytes of "1 0 obj" and a line end in the file (or in an object
  // stream the file holds compressed): more entries than that are not believed.
  FXRefCap = std::max<std::size_t>(FileText.size() / kMinObjectBytes, 1024);
  FXRefCompactAt = std::min<std::size_t>(FXRefCap, 65536);
  FXRefFull = false;
  // The records are needed only while the table is built and mended; a large file's would
  // otherwise stay beside its table for the document's life.
  struct TDropRecords {
    std::vector<TXRefEntry>& Records;
    TSeenNumbers& Seen;
    ~TDropRecords() {
      std::vector<TXRefEntry>().swap(Records);
      Seen.Release();
    }
  } dropRecords{XRefEntries, SeenNumbers};
  const std::int64_t start = reader.FindStartXRef();
  // Fresh for every read: numbers of an earlier file loaded into this document do not hide
  // this file's entries.
  SeenNumbers.Reset(FXRefCap);
  bool result = false;
  try {
    result = reader.ReadXRefSection(start);
  } catch (const EPDFLimitError&) {
    throw;
  } catch (const EPDFError&) {
    result = false;  // a section that cannot be read: the file is mended from its definitions
  }
  XRefListedPastSize = reader.ListedPastSize;
  // A chain that cannot be read, or entries that miss their objects, are common damage that
  // common readers mend by reading the file itself.
  if (!result || Trailer == nullptr) {
    RebuildFromFile();
    return Trailer != nullptr;
  }
  CompactXRefEntries();
  BuildObjectTable();
  // Entries that miss their objects, or a catalog named but not in the table: the cross
  // reference lost objects that the file still holds.
  const bool rootMissing = Trailer->GetItem("Root", false) != nullptr && [this] {
    const auto* root = As<TPDFIndRef>(Trailer->GetItem("Root", false));
    return root == nullptr || FindIndObj(root->RefNumber(), root->RefGeneration()) == nullptr;
  }();
  if (!FUnverified.empty() || rootMissing) FillMissingFromFile();
  return true;
}

void TPDFDocument::OnXRefEntry(std::int32_t number, std::int64_t second, std::int32_t third, char type) {
  // A cross-reference stream may name millions of entries, most of them never kept.
  FBudget->NoteWork();
  if (type != 'n' && type != 'c') return;  // a free entry does not hide an older in-use one
  if (XRefEntries.size() >= FXRefCompactAt) {
    if (FXRefFull) return;
    CompactXRefEntries();
    FXRefFull = XRefEntries.size() >= FXRefCap;
    if (FXRefFull) return;
  }
  if (!SeenNumbers.Add(number)) return;
  TXRefEntry entry;
  entry.ObjectNumber = number;
  entry.InUse = true;
  if (type == 'n') {
    entry.Generation = third;
    entry.Offset = second;
  } else {
    entry.InObjectStream = true;
    entry.ContainerNumber = LowInt32(second);
    entry.IndexInContainer = third;
  }
  XRefEntries.push_back(entry);
}

void TPDFDocument::CompactXRefEntries() {
  // Records arrive newest first; a stable order by number keeps the newest of each in front.
  auto byNumber = [](const TXRefEntry& a, const TXRefEntry& b) { return a.ObjectNumber < b.ObjectNumber; };
  if (!std::is_sorted(XRefEntries.begin(), XRefEntries.end(), byNumber))
    std::stable_sort(XRefEntries.begin(), XRefEntries.end(), byNumber);
  XRefEntries.erase(
      std::unique(XRefEntries.begin(), XRefEntries.end(),
                  [](const TXRefEntry& a, const TXRefEntry& b) { return a.ObjectNumber == b.ObjectNumber; }),
      XRefEntries.end());
  FXRefCompactAt = std::min(FXRefCap, std::max<std::size_t>(2 * XRefEntries.size(), 65536));
}

void TPDFDocument::OnTrailer(const std::string& text) { TakeTrailer(text); }

void TPDFDocument::TakeTrailer(std::string_view text) {
  if (Trailer != nullptr || text.empty()) return;
  auto* dict = As<TPDFDictionary>(Store->ParseText(text));
  if (dict == nullptr) return;
  Trailer = dict;
  for (const char* key : {"Prev", "Type", "W", "Index", "Length", "Filter"}) Trailer->DeleteKey(key);
}

int TPDFDocument::OnXRefSection(std::int64_t offset) {
  SectionOffsets.push_back(offset);
  return static_cast<int>(SectionOffsets.size());
}

void TPDFDocument::BuildObjectTable() {
  // Keys ordered by offset, a section boundary before an object at the same offset, then by
  // object number: an object's text runs to the next key.
  struct TKey {
    std::int64_t Offset;
    std::int32_t Number;
    std::uint32_t Index;  // of the record; kBoundary for a section
    bool IsRecord() const { return Index != kBoundary; }
  };
  auto before = [](const TKey& a, const TKey& b) {
    if (a.Offset != b.Offset) return a.Offset < b.Offset;
    if (a.IsRecord() != b.IsRecord()) return !a.IsRecord();
    return a.Number < b.Number;
  };
  // A definition that is not where its entry says drops the entry: either every entry is
  // checked here, or each when it is first used (the table is then mended when one misses).
  // An entry of a negative generation is never in the table but may bound another object's
  // text, and one outside the file surely misses (the load would only start again), so such a
  // table is checked here.
  const std::string_view text = FileText;
  FUnverified.clear();
  const auto size = static_cast<std::int64_t>(text.size());
  const bool checkEvery =
      FCheckEveryEntry || std::any_of(XRefEntries.begin(), XRefEntries.end(), [size](const TXRefEntry& record) {
        return record.InUse &&
               (record.Generation < 0 || (!record.InObjectStream && (record.Offset <= 0 || record.Offset >= size)));
      });
  // In a table trusted as read, the entries of objects in object streams are made when first
  // asked for: a large file holds hundreds of thousands of them, and a page count needs a few.
  FCompressed.clear();
  FCompressedMade.clear();
  // Objects in object streams all stand at offset 0, and the records come ordered by number:
  // when nothing else stands at 0 or before, only the rest needs sorting.
  std::vector<TKey> keys;
  std::vector<TKey> placed;
  keys.reserve(SectionOffsets.size() + XRefEntries.size());
  for (std::size_t i = 0; i < XRefEntries.size() && i < kBoundary; ++i) {
    const TXRefEntry& record = XRefEntries[i];
    if (!record.InUse) continue;
    if (record.InObjectStream && !checkEvery) {
      FCompressed.push_back({record.ObjectNumber, record.ContainerNumber, record.IndexInContainer});
      continue;
    }
    const TKey key{record.Offset, record.ObjectNumber, static_cast<std::uint32_t>(i)};
    if (record.InObjectStream && record.Offset == 0)
      keys.push_back(key);
    else
      placed.push_back(key);
  }
  for (std::int64_t offset : SectionOffsets) placed.push_back({offset, 0, kBoundary});
  const bool compressedInOrder = std::is_sorted(keys.begin(), keys.end(), before);
  const bool restAfterThem = std::all_of(placed.begin(), placed.end(), [](const TKey& key) { return key.Offset > 0; });
  if (!std::is_sorted(placed.begin(), placed.end(), before)) std::sort(placed.begin(), placed.end(), before);
  keys.insert(keys.end(), placed.begin(), placed.end());
  std::vector<TKey>().swap(placed);  // "= {}" would keep its storage
  if (!compressedInOrder || !restAfterThem) std::sort(keys.begin(), keys.end(), before);

  auto byNumber = [](const TCompressedEntry& a, const TCompressedEntry& b) { return a.Number < b.Number; };
  if (!std::is_sorted(FCompressed.begin(), FCompressed.end(), byNumber))
    std::stable_sort(FCompressed.begin(), FCompressed.end(), byNumber);
  // What was read before (cross-reference tables near the end, about 20 bytes an object) goes
  // back first: it would otherwise stay resident while the table is made.
  if (FMapping) FMapping->Release(0, text.size());
  if (checkEvery) {
    // The checks go through the file in order; what lies behind them is handed back to the
    // system, so a large file never stays resident as a whole.
    TReleaseBehind releaseBehind{FMapping.get()};
    keys.erase(std::remove_if(keys.begin(), keys.end(),
                              [&](const TKey& key) {
                                FBudget->NoteWork();
                                if (!key.IsRecord()) return false;
                                releaseBehind(key.Offset);
                                const TXRefEntry& record = XRefEntries[key.Index];
                                if (record.InObjectStream ||
                                    DefinitionAt(text, key.Offset, record.ObjectNumber, record.Generation))
                                  return false;
                                FUnverified.push_back(record.ObjectNumber);
                                return true;
                              }),
               keys.end());
    releaseBehind.Rest(text.size());
  }
  FEveryEntryChecked = checkEvery;
  FHighestSettled = checkEvery;
  FInObjectStreams = FCompressed.size();
  FSectionsSorted = SectionOffsets;
  std::sort(FSectionsSorted.begin(), FSectionsSorted.end());

  ObjectTable.clear();
  FEntries.clear();
  FIndex.clear();
  FHighestNumber = FCompressed.empty() ? 0 : FCompressed.back().Number;
  ObjectTable.reserve(keys.size());
  for (std::size_t k = 0; k < keys.size(); ++k) {
    if (!keys[k].IsRecord()) continue;
    const TXRefEntry& record = XRefEntries[keys[k].Index];
    if (!record.InUse || record.Generation < 0) continue;
    const std::int64_t end = k + 1 < keys.size() ? keys[k + 1].Offset : static_cast<std::int64_t>(text.size());
    TPDFIndObj* entry = &FEntries.emplace_back(this);
    entry->ObjectNumber = record.ObjectNumber;
    entry->Generation = record.Generation;
    entry->Start = record.Offset;
    entry->Length = std::max<std::int64_t>(end - record.Offset, 0);
    entry->InObjectStream = record.InObjectStream;
    entry->ContainerNumber = record.ContainerNumber;
    entry->IndexInContainer = record.IndexInContainer;
    entry->Check = record.InObjectStream || checkEvery ? TPDFIndObj::TCheck::Holds : TPDFIndObj::TCheck::Unknown;
    if (record.InObjectStream) ++FInObjectStreams;
    if (TableEmpty() || entry->ObjectNumber > FHighestNumber) FHighestNumber = entry->ObjectNumber;
    ObjectTable.push_back(entry);
  }
  FBuiltEntries = ObjectTable.size();
  std::vector<TKey>().swap(keys);  // before the index is made, so that the two are never held together

  // By key; among equal keys the first in table order stays. The table is mostly in key order
  // already (objects in streams by number), so the sorted front is merged with the rest.
  FIndex = ObjectTable;
  auto byKey = [](const TPDFIndObj* a, const TPDFIndObj* b) { return KeyOf(a) < KeyOf(b); };
  const auto sortedEnd = std::is_sorted_until(FIndex.begin(), FIndex.end(), byKey);
  std::stable_sort(sortedEnd, FIndex.end(), byKey);
  std::inplace_merge(FIndex.begin(), sortedEnd, FIndex.end(), byKey);
  FIndex.erase(std::unique(FIndex.begin(), FIndex.end(),
                           [](const TPDFIndObj* a, const TPDFIndObj* b) { return KeyOf(a) == KeyOf(b); }),
               FIndex.end());
}

void TPDFDocument::IndexEntry(TPDFIndObj* entry) {
  const std::int64_t key = KeyOf(entry);
  const auto at = std::lower_bound(FIndex.begin(), FIndex.end(), key,
                                   [](const TPDFIndObj* item, std::int64_t wanted) { return KeyOf(item) < wanted; });
  if (at == FIndex.end() || KeyOf(*at) != key) FIndex.insert(at, entry);  // the first one stays
  if (TableEmpty() || entry->ObjectNumber > FHighestNumber) FHighestNumber = entry->ObjectNumber;
}

bool TPDFDocument::TableEmpty() const { return ObjectTable.empty() && FCompressed.empty(); }

TPDFIndObj* TPDFDocument::CompressedEntry(std::int32_t number, std::int32_t generation) {
  if (generation != 0) return nullptr;
  const auto at =
      std::lower_bound(FCompressed.begin(), FCompressed.end(), number,
                       [](const TCompressedEntry& item, std::int32_t wanted) { return item.Number < wanted; });
  if (at == FCompressed.end() || at->Number != number) return nullptr;
  TPDFIndObj*& made = FCompressedMade[static_cast<std::size_t>(at - FCompressed.begin())];
  if (made == nullptr) {
    made = &FEntries.emplace_back(this);
    made->ObjectNumber = number;
    made->InObjectStream = true;
    made->ContainerNumber = at->Container;
    made->IndexInContainer = at->Index;
  }
  return made;
}

TPDFIndObj* TPDFDocument::FindIndObj(std::int32_t number, std::int32_t generation) {
  const std::int64_t key = IndexKey(number, generation);
  const auto at = std::lower_bound(FIndex.begin(), FIndex.end(), key,
                                   [](const TPDFIndObj* item, std::int64_t wanted) { return KeyOf(item) < wanted; });
  if (at == FIndex.end() || KeyOf(*at) != key) {
    if (TPDFIndObj* compressed = CompressedEntry(number, generation)) return compressed;
    // A table that drops an entry is mended from the file, which may hold the object asked for.
    if (FLoading) CheckEveryEntry();
    return nullptr;
  }
  return EntryHolds(**at) ? *at : nullptr;
}

// ---- entries checked when first used ----

bool TPDFDocument::EntryHolds(TPDFIndObj& entry) {
  if (entry.Check == TPDFIndObj::TCheck::Unknown)
    entry.Check = DefinitionAt(FileText, entry.Start, entry.ObjectNumber, entry.Generation)
                      ? TPDFIndObj::TCheck::Holds
                      : TPDFIndObj::TCheck::Misses;
  if (entry.Check == TPDFIndObj::TCheck::Holds) return true;
  EntryMisses();
  return false;
}

void TPDFDocument::EntryMisses() {
  // Once loaded, an entry that misses is left out, as the full check would have done.
  if (!FLoading) return;
  FMendNeeded = true;
  throw TMendNeeded{};
}

void TPDFDocument::CheckEveryEntry() {
  if (FEveryEntryChecked) return;
  TReleaseBehind releaseBehind{FMapping.get()};
  for (std::size_t i = 0; i < FBuiltEntries; ++i) {
    TPDFIndObj& entry = *ObjectTable[i];
    if (entry.Check != TPDFIndObj::TCheck::Unknown) continue;
    releaseBehind(entry.Start);
    EntryHolds(entry);
  }
  releaseBehind.Rest(FileText.size());
  FEveryEntryChecked = true;
}

std::int64_t TPDFDocument::TextEnd(TPDFIndObj& entry) {
  // The text runs to the next section, or to the next entry whose definition holds.
  std::int64_t end = entry.Start + entry.Length;
  const auto first = ObjectTable.begin();
  const auto last = first + static_cast<std::ptrdiff_t>(FBuiltEntries);
  auto next = std::upper_bound(first, last, &entry, [](const TPDFIndObj* a, const TPDFIndObj* b) {
    return a->Start != b->Start ? a->Start < b->Start : a->ObjectNumber < b->ObjectNumber;
  });
  std::int64_t from = entry.Start;
  const auto size = static_cast<std::int64_t>(FileText.size());
  for (; end < size && next != last && (*next)->Start == end; ++next) {
    if (end > from && std::binary_search(FSectionsSorted.begin(), FSectionsSorted.end(), end)) break;
    TPDFIndObj& following = **next;
    if (following.InObjectStream || EntryHolds(following)) break;
    from = following.Start;
    end = following.Start + following.Length;
  }
  entry.Length = std::max<std::int64_t>(end - entry.Start, 0);
  return end;
}

bool TPDFDocument::CountBelieved(std::int64_t count) {
  if (count <= FBelieveBase + FBelieveHolds) return true;
  // A file of plain entries only: as many are checked as the count needs, in file order.
  TReleaseBehind releaseBehind{FMapping.get()};
  while (FBelieveCursor < FBuiltEntries) {
    TPDFIndObj& entry = *ObjectTable[FBelieveCursor++];
    if (!entry.InObjectStream) releaseBehind(entry.Start);
    if (entry.InObjectStream || !EntryHolds(entry)) continue;
    if (count <= FBelieveBase + ++FBelieveHolds) return true;
  }
  return false;
}

std::int32_t TPDFDocument::HighestNumber() {
  if (FHighestSettled) return FHighestNumber;
  // The highest number whose entry holds; entries added later stand above it, and those in
  // object streams always hold.
  const std::int32_t compressed = FCompressed.empty() ? 0 : FCompressed.back().Number;
  FHighestNumber = compressed;
  for (auto it = FIndex.rbegin(); it != FIndex.rend() && (*it)->ObjectNumber > compressed; ++it) {
    if (!EntryHolds(**it)) continue;
    FHighestNumber = (*it)->ObjectNumber;
    break;
  }
  FHighestSettled = true;
  return FHighestNumber;
}

TPDFIndObj* TPDFDocument::AddIndObj(TPDFObject* object) {
  if (Trailer == nullptr) Trailer = Store->NewDictionary();
  if (As<TPDFNumeric>(Trailer->GetItem("Size", false)) == nullptr) Trailer->SetItem("Size", Store->NewNumeric(1));
  const std::int64_t highest = TableEmpty() ? 0 : HighestNumber();
  const auto number = static_cast<std::int32_t>(std::min<std::int64_t>(highest + 1, INT32_MAX));
  TPDFIndObj* added = &FEntries.emplace_back(this);
  added->ObjectNumber = number;
  added->ParsedFlag = true;
  added->Object = object;
  object->MarkIndirect(number, 0);
  IndexEntry(added);
  ObjectTable.push_back(added);
  Trailer->SetItem("Size", Store->NewNumeric(static_cast<double>(highest) + 2));
  return added;
}

TPDFObject* TPDFDocument::LookupIndObj(TPDFIndRef*, std::int32_t number, std::int32_t generation) {
  TPDFIndObj* entry = FindIndObj(number, generation);
  return entry != nullptr ? entry->GetIndObject() : nullptr;
}

void TPDFDocument::NumberNewObject(void*, TPDFObject* object, std::int32_t& number, std::int32_t& generation) {
  const TPDFIndObj* entry = AddIndObj(object);
  number = entry->ObjectNumber;
  generation = entry->Generation;
}

TPDFObject* TPDFDocument::LookupPageObject(TPDFIndRef* reference) {
  if (reference == nullptr) return nullptr;
  TPDFIndObj* entry = FindIndObj(reference->RefNumber(), reference->RefGeneration());
  return entry != nullptr ? entry->GetIndObject() : nullptr;
}

// ---- indirect objects ----

TPDFObject* TPDFIndObj::GetIndObject() {
  if (!ParsedFlag) ParseIndObj();
  return Object;
}

void TPDFIndObj::ParseIndObj() {
  if (!InObjectStream && Start > 0) FDocument->TextEnd(*this);
  ParsedFlag = true;
  TPDFStructure& store = *FDocument->Store;
  if (FDocument->FFetchDepth >= kMaxFetchDepth) {
    // A chain of objects each needing the next to be parsed: the innermost one is null.
    Object = store.NewNull();
    Object->MarkIndirect(ObjectNumber, Generation);
    return;
  }
  ++FDocument->FFetchDepth;
  struct TDepthGuard {
    int& Depth;
    ~TDepthGuard() { --Depth; }
  } guard{FDocument->FFetchDepth};

  // The text is read where it lies (the file, or the decoded container held in place while it
  // is parsed), never copied: an object's text may run over a large part of the file.
  std::string_view rest;
  std::int32_t number = ObjectNumber;
  std::int32_t generation = Generation;
  bool found = false;
  TDocumentObjectStreamPin pin;
  if (InObjectStream) {
    DecryptedFlag = true;
    found = ObjectStreamSlice(rest, pin);
  } else {
    rest = Start > 0 ? Slice(FDocument->FileText, Start, Length) : std::string_view();
    number = ParseInt32Def(ReadNumberText(rest), 0);
    generation = ParseInt32Def(ReadNumberText(rest), 0);
    found = number == ObjectNumber && generation == Generation && ReadKeyword(rest) == "obj";
  }
  TPDFObject* object = nullptr;
  if (found) {
    // A stop, a limit or a failed allocation end the reading: the object is not taken for
    // null, which would change what the document holds without a word.
    try {
      object = store.ParseText(rest);
    } catch (const EPDFLimitError&) {
      throw;
    } catch (const EPDFError&) {
      object = nullptr;
    }
    if (object == nullptr) object = store.NewNull();
    std::int64_t start = 0;
    std::int64_t length = 0;
    if (auto* dict = As<TPDFDictionary>(object); dict != nullptr && FindStreamData(rest, start, length, dict)) {
      const std::string data(Slice(rest, start - 1, length));
      TPDFStream* stream = store.NewStream(data);
      stream->Dictionary()->CopyEntries(dict);
      stream->Dictionary()->SetItem("Length", store.NewNumeric(static_cast<double>(data.size())));
      object = stream;
    }
  } else {
    object = store.NewNull();
  }
  Object = object;
  Object->MarkIndirect(number, generation);
}

bool TPDFIndObj::FindStreamData(std::string_view text, std::int64_t& start, std::int64_t& length,
                                const TPDFDictionary* parsed) {
  if (text.find("stream") == std::string_view::npos || text.find("endstream") == std::string_view::npos) return false;
  // The caller has usually parsed the text already: parsing a large object twice is not free.
  std::optional<TPDFStructure> scratch;
  const TPDFDictionary* dict = parsed;
  if (dict == nullptr) dict = As<TPDFDictionary>(scratch.emplace(FDocument->FBudget).ParseText(text));
  if (dict == nullptr) return false;
  const std::size_t keyword = text.find("stream", static_cast<std::size_t>(std::max(dict->EndPos - 1, 0)));
  if (keyword == std::string_view::npos) return false;
  std::size_t p = keyword + 6;
  while (p < text.size() && (text[p] == ' ' || text[p] == 7)) ++p;
  if (p >= text.size()) return false;
  if (text[p] == '\r')
    p += (p + 1 < text.size() && text[p + 1] == '\n') ? 2 : 1;
  else if (text[p] == '\n')
    p += 1;
  else
    return false;
  const TPDFObject* declared = dict->GetItem("Length", false);
  if (const auto* reference = As<TPDFIndRef>(declared)) {
    TPDFIndObj* entry = FDocument->FindIndObj(reference->RefNumber(), reference->RefGeneration());
    declared = entry != nullptr ? entry->GetIndObject() : nullptr;
  }
  const auto* number = As<TPDFNumeric>(declared);
  if (number == nullptr) return false;
  start = static_cast<std::int64_t>(p) + 1;
  length = number->GetInt();
  return true;
}

std::string TPDFIndObj::GetIndObjText() {
  if (InObjectStream) return ExtractFromObjectStream();
  if (Start <= 0) return {};
  FDocument->TextEnd(*this);
  return std::string(Slice(FDocument->FileText, Start, Length));
}

TPDFDocument::TObjectStreamData* TPDFDocument::ObjectStreamData(TPDFIndObj* container) {
  auto* stream = As<TPDFStream>(container->GetIndObject());
  if (stream == nullptr) return nullptr;
  auto cached = FObjectStreams.find(container->ObjectNumber);
  if (cached != FObjectStreams.end() && cached->second.Decrypted == container->DecryptedFlag) {
    cached->second.LastUse = ++FObjectStreamUses;
    return &cached->second;
  }
  TObjectStreamData data;
  data.Decrypted = container->DecryptedFlag;
  const auto* first = As<TPDFNumeric>(stream->Dictionary()->GetItem("First", false));
  const auto* n = As<TPDFNumeric>(stream->Dictionary()->GetItem("N", false));
  data.First = first != nullptr ? first->GetInt() : 0;
  data.N = n != nullptr ? n->GetInt() : 0;
  if (data.First > 0 && data.N > 0) {
    // Room first: what the cache holds beyond its budget goes before the next decoding adds.
    TrimObjectStreamCache(container->ObjectNumber);
    data.Data = stream->DecodeFilters();
    // Only the first 2N items are ever read, so the parse stops there.
    TPDFLimits limits = Limits();
    limits.MaxObjects = static_cast<std::uint64_t>(std::min<std::int64_t>(
        static_cast<std::int64_t>(limits.MaxObjects), 2 * std::min<std::int64_t>(data.N, INT32_MAX) + 8));
    TPDFStructure scratch(std::make_shared<TPDFBudget>(limits, FBudget->StopTest()));
    const std::string headerText = "[ " + std::string(Slice(data.Data, 0, data.First)) + " ]";
    if (const auto* header = As<TPDFArray>(scratch.ParseText(headerText))) {
      data.Header.reserve(static_cast<std::size_t>(header->ItemCount()));
      for (int i = 0; i < header->ItemCount(); ++i) {
        const auto* number = As<TPDFNumeric>(header->ItemAt(i));
        data.Header.push_back(number != nullptr ? number->GetInt() : TObjectStreamData::kNotANumber);
      }
      data.Usable = static_cast<std::int64_t>(data.Header.size()) / 2 >= data.N;
    }
  }
  data.LastUse = ++FObjectStreamUses;
  if (cached != FObjectStreams.end()) FObjectStreamBytes -= cached->second.Data.size();
  FObjectStreamBytes += data.Data.size();
  TObjectStreamData& kept = FObjectStreams[container->ObjectNumber] = std::move(data);
  TrimObjectStreamCache(container->ObjectNumber);
  return &kept;
}

void TPDFDocument::TrimObjectStreamCache(std::int32_t keep) {
  while (FObjectStreamBytes > Limits().MaxObjectStreamCache && !FObjectStreams.empty()) {
    auto oldest = FObjectStreams.end();
    for (auto it = FObjectStreams.begin(); it != FObjectStreams.end(); ++it)
      if (it->first != keep && it->second.Pins == 0 &&
          (oldest == FObjectStreams.end() || it->second.LastUse < oldest->second.LastUse))
        oldest = it;
    if (oldest == FObjectStreams.end()) return;
    FObjectStreamBytes -= oldest->second.Data.size();
    FObjectStreams.erase(oldest);
  }
}

std::string TPDFIndObj::ExtractFromObjectStream() {
  const std::string prefix = IntToText(ObjectNumber) + " " + IntToText(Generation) + " obj\r";
  std::string_view body;
  TDocumentObjectStreamPin pin;
  if (!ObjectStreamSlice(body, pin)) return prefix + "null\rendobj";
  return prefix + std::string(body);
}

bool TPDFIndObj::ObjectStreamSlice(std::string_view& body, TDocumentObjectStreamPin& pin) {
  TPDFIndObj* container = FDocument->FindIndObj(ContainerNumber, 0);
  if (container == nullptr) return false;
  const auto* stream = As<TPDFStream>(container->GetIndObject());
  if (stream == nullptr || stream->Dictionary()->GetTypeName() != "ObjStm") return false;
  if (FDocument->EncryptionState() == 1 && !FDocument->AcceptedPassword.empty()) container->DecryptIndObj();
  TPDFDocument::TObjectStreamData* data = FDocument->ObjectStreamData(container);
  if (data == nullptr || !data->Usable || IndexInContainer < 0 || IndexInContainer >= data->N) return false;
  const std::int64_t i = IndexInContainer;
  const std::int64_t* number = data->HeaderNumber(2 * i);
  const std::int64_t* offset = data->HeaderNumber(2 * i + 1);
  if (number == nullptr || offset == nullptr || *number != ObjectNumber) return false;
  const std::int64_t off = *offset;
  const auto size = static_cast<std::int64_t>(data->Data.size());
  if (off < 0 || off > size || data->First > size) return false;
  const std::int64_t* next = i < data->N - 1 ? data->HeaderNumber(2 * i + 3) : nullptr;
  const std::int64_t end = next != nullptr ? std::clamp<std::int64_t>(*next, 0, size) : size;
  body = Slice(data->Data, data->First + off, end - off);
  // Members may share one large stretch of the decoded data: what is read beyond the data's
  // own size (which its decoding was charged for) is work the file makes the reader do.
  FDocument->FBudget->NoteWork(1 + body.size() / kTextBytesPerItem);
  const std::uint64_t covered = std::max<std::uint64_t>(data->Data.size(), data->TextRead) - data->TextRead;
  data->TextRead += body.size();
  if (body.size() > covered) FDocument->FBudget->Charge(body.size() - covered);
  pin.Hold(data);
  return true;
}

}  // namespace pdfreader
