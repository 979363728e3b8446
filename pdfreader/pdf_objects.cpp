/*
 * Implements the PDF value objects (leaves, dictionaries, arrays and streams) that live in one
 * TPDFStructure store and point at each other by raw pointer. Every container slot that stores a
 * part first calls Hold on it and calls Unhold on whatever it replaces or drops; freeing an object
 * is always requested through the store's ReleaseObject. DetachParts lets a container give up its
 * holds just before the store frees it. Recursive walks such as unregistering and renumbering use
 * the depth-taking forms, and dictionaries and arrays stop descending at the store's MaxDepth.
 * Dictionary lookups favour the last entry with a given key text and switch to a hash index once a
 * dictionary has sixteen or more entries.
 */
#include "pdfreader/pdf_objects.h"

#include "pdfreader/pdf_extra.h"
#include "pdfreader/pdf_flate.h"
#include "pdfreader/pdf_structure.h"

#include <algorithm>
#include <istream>
#include <iterator>

namespace pdfreader {

// ---- TPDFObject ----

void TPDFObject::Unregister() { UnregisterAt(0); }
// Only references change their numbers; containers pass the offset down to their parts.
void TPDFObject::Renumber(std::int32_t offset) { RenumberAt(offset, 0); }
bool TPDFObject::ContainsObject(const TPDFObject*) const { return false; }
void TPDFObject::UnregisterAt(int) { FOwner->ReleaseObject(this, false); }
void TPDFObject::RenumberAt(std::int32_t, int) {}
int TPDFObject::MaxDepth() const { return FOwner->Limits().MaxDepth; }

void TPDFObject::MarkIndirect(std::int32_t number, std::int32_t generation) {
  FIndirect = true;
  FObjectNumber = number;
  FGeneration = generation;
}

void TPDFObject::Hold(TPDFObject* part) {
  if (part != nullptr) ++part->FHolders;
}

// The count never goes below zero, so an extra Unhold of an object is ignored rather than wrapping
// the count.
void TPDFObject::Unhold(TPDFObject* part) {
  if (part != nullptr && part->FHolders > 0) --part->FHolders;
}

// ---- leaves ----

void TPDFName::SetNameText(const std::string& text) {
  // The store indexes names by their text, so the name leaves the index under its old text and
  // rejoins it under the new one. Dictionaries that use this name as a key are not told;
  // IndexOfKey notices the changed text when it checks its index.
  Owner()->UnindexName(this);
  FText = text;
  Owner()->IndexName(this);
}

std::int64_t TPDFNumeric::GetInt() const { return RoundHalfEven(FValue); }

// With no lookup handler installed on the store the result is null. The handler receives the
// reference itself as well as its number and generation.
TPDFObject* TPDFIndRef::Resolve() {
  const auto& handler = Owner()->LookupHandler;
  return handler ? handler(this, FNumber, FGeneration) : nullptr;
}

void TPDFIndRef::RenumberAt(std::int32_t offset, int) {
  // The sum is formed in 64 bits so the addition itself cannot overflow before LowInt32 brings it
  // back to 32 bits.
  FNumber = LowInt32(static_cast<std::int64_t>(FNumber) + offset);
}

// ---- TPDFDictionary ----

bool TPDFDictionary::ContainsObject(const TPDFObject* object) const {
  // Matching is by pointer only, and both keys and values count, so a key name object used by this
  // dictionary is reported as contained.
  return std::any_of(FEntries.begin(), FEntries.end(),
                     [object](const Entry& e) { return e.Key == object || e.Value == object; });
}

// Returns the position of the last entry whose key has this text, or -1. Below sixteen entries
// this is a backward scan. From sixteen entries on, the hash index is rebuilt lazily whenever it
// is marked stale. Letting the last duplicate overwrite earlier ones during the rebuild gives the
// same answer as the scan.
int TPDFDictionary::IndexOfKey(const std::string& text) const {
  constexpr std::size_t kIndexedFrom = 16;
  if (FEntries.size() >= kIndexedFrom) {
    if (!FKeyIndexValid) {
      if (!FKeyIndex) FKeyIndex = std::make_unique<std::unordered_map<std::string, std::size_t>>();
      FKeyIndex->clear();
      for (std::size_t i = 0; i < FEntries.size(); ++i) (*FKeyIndex)[FEntries[i].Key->Text()] = i;  // last wins
      FKeyIndexValid = true;
    }
    const auto it = FKeyIndex->find(text);
    if (it == FKeyIndex->end()) return -1;
    // The cached position is checked against the key's current text because SetNameText can rename
    // a key in place. On a mismatch the index is marked stale, the scan below answers this call,
    // and the next call rebuilds the index.
    if (it->second < FEntries.size() && FEntries[it->second].Key->Text() == text) return static_cast<int>(it->second);
    FKeyIndexValid = false;  // a key name was renamed: fall back to the scan
  }
  // The scan runs from the end so that a duplicate key resolves to its last entry, matching the
  // index.
  for (std::size_t i = FEntries.size(); i-- > 0;)
    if (FEntries[i].Key->Text() == text) return static_cast<int>(i);
  return -1;
}

// Null keys or values are ignored. The new parts are held before the old ones are unheld, so
// re-putting the same key or value never drops its count to zero in between. An existing key is
// replaced in its own position. The old key and value are only unheld; they stay in the store.
void TPDFDictionary::PutEntry(TPDFName* key, TPDFObject* value) {
  if (key == nullptr || value == nullptr) return;
  Hold(key);
  Hold(value);
  const int index = IndexOfKey(key->Text());
  if (index >= 0) {
    Entry& entry = FEntries[static_cast<std::size_t>(index)];
    Unhold(entry.Key);
    Unhold(entry.Value);
    entry = {key, value};
  } else {
    FEntries.push_back({key, value});
    // A stale index is left alone here; it is rebuilt on the next lookup.
    if (FKeyIndexValid) (*FKeyIndex)[key->Text()] = FEntries.size() - 1;
  }
}

void TPDFDictionary::SetItem(const std::string& text, TPDFObject* value) {
  // Only a direct self-entry is refused; longer cycles are not checked here.
  if (value == this) return;
  PutEntry(Owner()->SharedName(text), value);
}

// With resolve set, exactly one reference is followed, so a reference that leads to another
// reference returns that second reference. The result is null when the key is missing or the
// reference does not resolve.
TPDFObject* TPDFDictionary::GetItem(const std::string& text, bool resolve) const {
  const int index = IndexOfKey(text);
  if (index < 0) return nullptr;
  TPDFObject* value = FEntries[static_cast<std::size_t>(index)].Value;
  if (resolve) {
    if (auto* ref = As<TPDFIndRef>(value)) return ref->Resolve();
  }
  return value;
}

// The fallback covers a missing key, an unresolvable reference and any non-numeric value. A
// numeric value is converted by GetInt.
std::int64_t TPDFDictionary::GetInteger(const std::string& text, std::int64_t fallback) const {
  const auto* number = As<TPDFNumeric>(GetItem(text, true));
  return number != nullptr ? number->GetInt() : fallback;
}

// A missing key or any value other than a name or a string gives an empty string.
std::string TPDFDictionary::GetTextValue(const std::string& text) const {
  const TPDFObject* value = GetItem(text, true);
  if (const auto* name = As<TPDFName>(value)) return name->Text();
  if (const auto* string = As<TPDFString>(value)) return string->GetString();
  return {};
}

std::string TPDFDictionary::GetTypeName() const {
  // /Type is read without resolving, so a /Type given as an indirect reference yields an empty
  // string.
  const auto* name = As<TPDFName>(GetItem("Type", false));
  return name != nullptr ? name->Text() : std::string();
}

TPDFDictionary::Entry TPDFDictionary::EntryAt(int i) const {
  if (i < 0 || i >= EntryCount()) return {nullptr, nullptr};
  return FEntries[static_cast<std::size_t>(i)];
}

// Erasing shifts every later position, so the key index is marked stale rather than patched.
void TPDFDictionary::DetachEntry(std::size_t index) {
  Unhold(FEntries[index].Key);
  Unhold(FEntries[index].Value);
  FEntries.erase(FEntries.begin() + static_cast<std::ptrdiff_t>(index));
  FKeyIndexValid = false;
}

// Only the entry and its holds go; the key and value objects remain in the store. DeleteKey below
// also releases them.
void TPDFDictionary::RemoveKey(const std::string& text) {
  const int index = IndexOfKey(text);
  if (index >= 0) DetachEntry(static_cast<std::size_t>(index));
}

void TPDFDictionary::DeleteKey(const std::string& text) {
  const int index = IndexOfKey(text);
  if (index < 0) return;
  // The entry is copied because DetachEntry erases the vector element it came from.
  const Entry entry = FEntries[static_cast<std::size_t>(index)];
  // Only dictionary and array values are unregistered, together with their contents; other values,
  // streams included, stay in the store. The key is released unless the store treats its text as a
  // shared name.
  if (As<TPDFDictionary>(entry.Value) != nullptr || As<TPDFArray>(entry.Value) != nullptr) entry.Value->Unregister();
  if (!TPDFStructure::IsSharedNameText(entry.Key->Text())) Owner()->ReleaseObject(entry.Key, false);
  DetachEntry(static_cast<std::size_t>(index));
}

// Every key and value is passed to the store's ReleaseObject first; DetachParts then drops this
// dictionary's holds and empties it.
void TPDFDictionary::ClearEntries() {
  for (const Entry& entry : FEntries) {
    Owner()->ReleaseObject(entry.Key, false);
    Owner()->ReleaseObject(entry.Value, false);
  }
  DetachParts();
}

void TPDFDictionary::DetachParts() {
  for (const Entry& entry : FEntries) {
    Unhold(entry.Key);
    Unhold(entry.Value);
  }
  FEntries.clear();
  FKeyIndexValid = false;
}

// Within one store the source's part objects are shared by pointer. They are held before this
// dictionary's own holds are dropped, so parts present in both stay held throughout. For another
// store, the source's text is parsed into this store and copied by the same-store path. A parse
// that gives no dictionary leaves the entries unchanged.
void TPDFDictionary::CopyEntries(const TPDFDictionary* source) {
  if (source == nullptr || source == this) return;
  if (source->Owner() == Owner()) {
    for (const Entry& entry : source->FEntries) {
      Hold(entry.Key);
      Hold(entry.Value);
    }
    DetachParts();
    FEntries = source->FEntries;
    FKeyIndexValid = false;
    return;
  }
  if (const auto* copy = As<TPDFDictionary>(Owner()->ParseText(source->ToText()))) CopyEntries(copy);
}

void TPDFDictionary::UnregisterAt(int depth) {
  // At the depth limit the children are skipped and only this dictionary itself is released.
  if (depth < MaxDepth()) {
    // Copied first: releasing may not change the entries, but a walk must not depend on that.
    const std::vector<Entry> entries = FEntries;
    for (const Entry& entry : entries) {
      entry.Key->UnregisterAt(depth + 1);
      entry.Value->UnregisterAt(depth + 1);
    }
  }
  TPDFObject::UnregisterAt(depth);
}

void TPDFDictionary::RenumberAt(std::int32_t offset, int depth) {
  if (depth >= MaxDepth()) return;
  // Only values are walked: keys are names and carry no object numbers. At the depth limit nothing
  // is renumbered.
  for (const Entry& entry : FEntries) entry.Value->RenumberAt(offset, depth + 1);
}

// ---- TPDFArray ----

bool TPDFArray::ContainsObject(const TPDFObject* object) const {
  return std::find(FItems.begin(), FItems.end(), object) != FItems.end();
}

// Each added item uses up one free slot counted by ReserveItems.
void TPDFArray::AddItem(TPDFObject* object) {
  if (object == nullptr) return;
  Hold(object);
  FItems.push_back(object);
  if (FFreeSlots > 0) --FFreeSlots;
}

TPDFObject* TPDFArray::ItemAt(int i) const {
  if (i < 0 || i >= ItemCount()) return nullptr;
  return FItems[static_cast<std::size_t>(i)];
}

void TPDFArray::InsertAt(int i, TPDFObject* object) {
  // i may equal ItemCount, which appends.
  if (object == nullptr || i < 0 || i > ItemCount()) return;
  Hold(object);
  FItems.insert(FItems.begin() + i, object);
  if (FFreeSlots > 0) --FFreeSlots;
}

void TPDFArray::RemoveAt(int i) {
  if (i < 0 || i >= ItemCount()) return;
  TPDFObject* item = FItems[static_cast<std::size_t>(i)];
  Owner()->ReleaseObject(item, false);
  FItems.erase(FItems.begin() + i);
  Unhold(item);
}

// Only the first item that matches, either by pointer or by written text, is removed.
void TPDFArray::RemoveItem(const TPDFObject* object, bool compareByText) {
  if (object == nullptr) return;
  const std::string text = compareByText ? object->ToText() : std::string();
  for (int i = 0; i < ItemCount(); ++i) {
    const TPDFObject* item = FItems[static_cast<std::size_t>(i)];
    if (item == object || (compareByText && item->ToText() == text)) {
      RemoveAt(i);
      return;
    }
  }
}

// Unlike SetItemAt, the old item is also released in the store. Holding the new item before
// unholding the old keeps an item held when it replaces itself.
void TPDFArray::ReplaceAt(int i, TPDFObject* object) {
  if (object == nullptr || i < 0 || i >= ItemCount()) return;
  TPDFObject*& slot = FItems[static_cast<std::size_t>(i)];
  Owner()->ReleaseObject(slot, false);
  Hold(object);
  Unhold(slot);
  slot = object;
}

void TPDFArray::SetItemAt(int i, TPDFObject* object) {
  if (object == nullptr || i < 0 || i >= ItemCount()) return;
  TPDFObject*& slot = FItems[static_cast<std::size_t>(i)];
  Hold(object);
  Unhold(slot);
  slot = object;
}

// The item is erased first and then inserted, so to is its final position; for example, [a,b,c]
// moved from 0 to 2 gives [b,c,a].
void TPDFArray::MoveItem(int from, int to) {
  if (from < 0 || from >= ItemCount() || to < 0 || to >= ItemCount() || from == to) return;
  TPDFObject* item = FItems[static_cast<std::size_t>(from)];
  FItems.erase(FItems.begin() + from);
  FItems.insert(FItems.begin() + to, item);
}

// Comparison is by written text, so distinct objects with equal text match; the first match wins.
int TPDFArray::IndexOfText(const TPDFObject* object) const {
  if (object == nullptr) return -1;
  const std::string text = object->ToText();
  for (int i = 0; i < ItemCount(); ++i)
    if (FItems[static_cast<std::size_t>(i)]->ToText() == text) return i;
  return -1;
}

bool TPDFArray::ContainsText(const std::string& text) const {
  return std::any_of(FItems.begin(), FItems.end(), [&text](const TPDFObject* item) { return item->ToText() == text; });
}

void TPDFArray::ClearItems() {
  for (TPDFObject* item : FItems) Owner()->ReleaseObject(item, false);
  DetachParts();
  // Clearing also forgets any reserved slots.
  FFreeSlots = 0;
}

void TPDFArray::DetachParts() {
  for (TPDFObject* item : FItems) Unhold(item);
  FItems.clear();
}

// The free count is replaced, not added to; for example, 3 free slots and ReserveItems(5) give 5
// free slots, while ReserveItems(2) changes nothing.
void TPDFArray::ReserveItems(int n) {
  if (FFreeSlots >= n) return;
  FItems.reserve(FItems.size() + static_cast<std::size_t>(n));
  FFreeSlots = n;
}

// Unlike a dictionary, an array releases each item directly through the store, with no depth check
// and without recursing into the items itself.
void TPDFArray::UnregisterAt(int depth) {
  const std::vector<TPDFObject*> items = FItems;
  for (TPDFObject* item : items) Owner()->ReleaseObject(item, false);
  TPDFObject::UnregisterAt(depth);
}

void TPDFArray::RenumberAt(std::int32_t offset, int depth) {
  if (depth >= MaxDepth()) return;
  for (TPDFObject* item : FItems) item->RenumberAt(offset, depth + 1);
}

// ---- TPDFStream ----

TPDFStream::TPDFStream(TPDFStructure* owner) : TPDFObject(owner), FDictionary(owner->NewDictionary()) {
  // The stream holds its dictionary, so the dictionary cannot be freed under it.
  Hold(FDictionary);
}

// The stream's data bytes hold no objects, so only its dictionary is searched.
bool TPDFStream::ContainsObject(const TPDFObject* object) const { return FDictionary->ContainsObject(object); }

// /Length is kept equal to the byte count, for example 1200 bytes gives /Length 1200. It is read
// unresolved, so a numeric Length is updated in place, while an indirect or non-numeric one is
// replaced by a direct number.
void TPDFStream::SetData(std::string bytes) {
  FData = std::move(bytes);
  const double count = static_cast<double>(FData.size());
  if (auto* length = As<TPDFNumeric>(FDictionary->GetItem("Length", false)))
    length->SetReal(count);
  else
    FDictionary->SetItem("Length", Owner()->NewNumeric(count));
}

// DeleteKey runs before SetItem so that an old /Filter array is unregistered and its key released,
// not just overwritten. Without deflate, /Filter is removed and the bytes are stored unfiltered.
void TPDFStream::SetContent(const std::string& bytes, bool deflate) {
  if (deflate) {
    SetData(TryDeflateText(bytes));
    FDictionary->DeleteKey("Filter");
    FDictionary->SetItem("Filter", Owner()->NewName("FlateDecode"));
  } else {
    SetData(bytes);
    FDictionary->DeleteKey("Filter");
  }
}

void TPDFStream::LoadFromFileStream(std::istream& stream, bool deflate) {
  // Clearing the error and end flags lets seekg(0) succeed after earlier reads; the whole stream
  // is read from its start whatever its current position.
  stream.clear();
  stream.seekg(0);
  const std::string bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
  // For empty input the data is cleared but /Filter is left as it was.
  if (bytes.empty()) {
    SetData({});
    return;
  }
  SetContent(bytes, deflate);
}

// The new dictionary is held before the old one is unheld and handed to the store for release.
void TPDFStream::SetDictionary(TPDFDictionary* dictionary) {
  if (dictionary == nullptr || dictionary == FDictionary) return;
  TPDFDictionary* old = FDictionary;
  Hold(dictionary);
  FDictionary = dictionary;
  Unhold(old);
  Owner()->ReleaseObject(old, true);
}

void TPDFStream::DetachParts() {
  // The dictionary stays in the store; the stream just stops holding it.
  Unhold(FDictionary);
}

void TPDFStream::UnregisterAt(int depth) {
  // The dictionary is walked one level deeper than the stream itself.
  FDictionary->UnregisterAt(depth + 1);
  TPDFObject::UnregisterAt(depth);
}

void TPDFStream::RenumberAt(std::int32_t offset, int depth) { FDictionary->RenumberAt(offset, depth + 1); }

}  // namespace pdfreader
