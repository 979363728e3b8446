// Reading a file whose cross reference cannot be used, as common readers do: the object table
// is made again from the definitions found in the file itself, and the trailer from the last
// trailer dictionary (or cross-reference stream dictionary) of the file.

#include "pdfreader/pdf_document.h"

#include "pdfreader/pdf_extra.h"
#include "pdfreader/pdf_object_scan.h"
#include "pdfreader/pdf_text_scan.h"

#include <algorithm>
#include <unordered_set>

namespace pdfreader {
namespace {

constexpr std::size_t kHeadWindow = 512;

// The newest definition of each object number: the last one in the file. A file of millions of
// definitions takes a while to sort, so the sorts look for a stop as they go.
std::vector<TObjectDefinition> NewestDefinitions(std::vector<TObjectDefinition> definitions, TPDFBudget& budget) {
  std::stable_sort(definitions.begin(), definitions.end(),
                   [&budget](const TObjectDefinition& a, const TObjectDefinition& b) {
                     budget.NoteWork();
                     return a.Number < b.Number;
                   });
  std::vector<TObjectDefinition> newest;
  for (std::size_t i = 0; i < definitions.size(); ++i)
    if (i + 1 == definitions.size() || definitions[i + 1].Number != definitions[i].Number)
      newest.push_back(definitions[i]);
  std::sort(newest.begin(), newest.end(), [&budget](const TObjectDefinition& a, const TObjectDefinition& b) {
    budget.NoteWork();
    return a.Offset < b.Offset;
  });
  return newest;
}

TXRefEntry PlainRecord(const TObjectDefinition& definition) {
  TXRefEntry record;
  record.ObjectNumber = definition.Number;
  record.Generation = definition.Generation;
  record.Offset = definition.Offset;
  record.InUse = true;
  return record;
}

}  // namespace

std::function<void(std::size_t)> TPDFDocument::LetGoBehind() {
  // A scan over a mapped file hands back what lies behind it.
  return [this, released = std::size_t{0}](std::size_t upTo) mutable {
    if (FMapping) FMapping->Release(released, upTo);
    released = upTo;
  };
}

std::function<void(std::size_t)> TPDFDocument::ScanPassed() {
  // A scan of a large file is the longest step of a reading: it stops there when asked to.
  return [this, letGo = LetGoBehind()](std::size_t upTo) {
    FBudget->CheckStop();
    letGo(upTo);
  };
}

std::vector<TObjectDefinition> TPDFDocument::ScanFile() { return ScanObjectDefinitions(FileText, ScanPassed()); }

std::string_view TPDFDocument::HeadOf(const TPDFIndObj& entry) const {
  if (entry.InObjectStream || entry.Start <= 0) return {};
  return std::string_view(FileText).substr(static_cast<std::size_t>(entry.Start),
                                           std::min<std::size_t>(kHeadWindow, static_cast<std::size_t>(entry.Length)));
}

void TPDFDocument::KeepRealSectionOffsets() {
  // Offsets that missed their objects may miss their sections too; a boundary that is not at
  // a section would cut the text of the object it falls into.
  std::erase_if(SectionOffsets, [this](std::int64_t offset) {
    if (offset < 0 || static_cast<std::size_t>(offset) >= FileText.size()) return true;
    std::string_view head = FileText.substr(static_cast<std::size_t>(offset), kHeadWindow);
    if (head.substr(0, 4) == "xref") return false;
    return !(ReadIntToken(head) >= 0 && ReadIntToken(head) >= 0 && ReadKeyword(head) == "obj");
  });
}

void TPDFDocument::FillMissingFromFile() {
  // The mended table drops what misses, so every entry is checked when it is made.
  FCheckEveryEntry = true;
  // Every entry of the table counts as known, also those made only when asked for.
  if (!FCompressed.empty()) BuildObjectTable();
  KeepRealSectionOffsets();
  std::unordered_set<std::int32_t> known;
  for (const auto& entry : ObjectTable) known.insert(entry->ObjectNumber);
  bool added = false;
  for (const TObjectDefinition& definition : NewestDefinitions(ScanFile(), *FBudget)) {
    FBudget->NoteWork();
    if (known.count(definition.Number) != 0) continue;
    XRefEntries.push_back(PlainRecord(definition));
    added = true;
  }
  if (added || !FUnverified.empty()) BuildObjectTable();
}

void TPDFDocument::RebuildFromFile() {
  FCheckEveryEntry = true;
  KeepRealSectionOffsets();
  XRefEntries.clear();
  std::unordered_set<std::int32_t> plain;
  std::vector<TObjectDefinition> maybeContainers;
  for (const TObjectDefinition& definition : NewestDefinitions(ScanFile(), *FBudget)) {
    FBudget->NoteWork();
    XRefEntries.push_back(PlainRecord(definition));
    plain.insert(definition.Number);
    if (definition.ObjectStream) maybeContainers.push_back(definition);
  }
  if (Trailer == nullptr) TakeTrailer(LastTrailerText(FileText, ScanPassed()));
  BuildObjectTable();

  // Objects kept in object streams: each container's header names them.
  std::vector<TPDFIndObj*> containers;
  for (const TObjectDefinition& definition : maybeContainers)
    if (TPDFIndObj* entry = FindIndObj(definition.Number, definition.Generation)) containers.push_back(entry);
  bool added = false;
  // The containers come in file order; the mapped pages behind each one go back, since the
  // system may map a large part of the file around every container that is touched.
  std::function<void(std::size_t)> letGoBehind = LetGoBehind();
  for (TPDFIndObj* container : containers) {
    FBudget->CheckStop();
    const bool wasParsed = container->ParsedFlag;
    const TObjectStreamData* data = ObjectStreamData(container);
    // Only the header is wanted here: the container's own data goes again (it is read anew
    // when one of its objects is asked for), so that a file of thousands of containers does
    // not hold them all.
    struct TLetGo {
      TPDFDocument& Document;
      TPDFIndObj& Entry;
      bool Keep;
      std::function<void(std::size_t)>& Behind;
      ~TLetGo() {
        if (Entry.Start > 0) Behind(static_cast<std::size_t>(Entry.Start));
        if (Keep || Entry.Object == nullptr) return;
        Document.Store->ReleaseObject(Entry.Object, true);
        Entry.Object = nullptr;
        Entry.ParsedFlag = false;
      }
    } letGo{*this, *container, wasParsed, letGoBehind};
    if (data == nullptr || !data->Usable) continue;
    for (std::int64_t i = 0; i < data->N; ++i) {
      const std::int64_t* number = data->HeaderNumber(2 * i);
      if (number == nullptr) continue;
      const std::int32_t n = LowInt32(*number);
      if (!plain.insert(n).second) continue;
      TXRefEntry record;
      record.ObjectNumber = n;
      record.InUse = true;
      record.InObjectStream = true;
      record.ContainerNumber = container->ObjectNumber;
      record.IndexInContainer = static_cast<std::int32_t>(i);
      XRefEntries.push_back(record);
      added = true;
    }
  }
  letGoBehind(FileText.size());
  if (added) BuildObjectTable();

  // Without a trailer keyword the newest cross-reference stream dictionary serves.
  if (Trailer == nullptr) {
    for (auto it = ObjectTable.rbegin(); it != ObjectTable.rend() && Trailer == nullptr; ++it) {
      if (HeadOf(**it).find("/XRef") == std::string_view::npos) continue;
      const auto* stream = As<TPDFStream>((*it)->GetIndObject());
      if (stream != nullptr && stream->Dictionary()->GetTypeName() == "XRef")
        TakeTrailer(stream->Dictionary()->ToText());
    }
  }
  if (Trailer == nullptr && !ObjectTable.empty()) Trailer = Store->NewDictionary();
  if (Trailer != nullptr && As<TPDFDictionary>(Trailer->GetItem("Root", true)) == nullptr) TakeNewestCatalog();
}

void TPDFDocument::TakeNewestCatalog() {
  // Plain objects from the end of the file, then those in object streams from the highest
  // number: the first catalog found is the newest.
  auto take = [this](TPDFIndObj& entry) {
    FBudget->NoteWork();
    const auto* dict = As<TPDFDictionary>(entry.GetIndObject());
    if (dict == nullptr || dict->GetTypeName() != "Catalog") return false;
    Trailer->DeleteKey("Root");
    Trailer->SetItem("Root", Store->NewIndRef(entry.ObjectNumber, entry.Generation));
    return true;
  };
  for (auto it = ObjectTable.rbegin(); it != ObjectTable.rend(); ++it) {
    TPDFIndObj& entry = **it;
    if (!entry.InObjectStream && HeadOf(entry).find("Catalog") == std::string_view::npos) continue;
    if ((entry.InObjectStream || EntryHolds(entry)) && take(entry)) return;
  }
  for (auto it = FCompressed.rbegin(); it != FCompressed.rend(); ++it)
    if (TPDFIndObj* entry = CompressedEntry(it->Number, 0); entry != nullptr && take(*entry)) return;
}

}  // namespace pdfreader
