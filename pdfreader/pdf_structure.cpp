#include "pdfreader/pdf_structure.h"

#include <algorithm>
#include <iterator>

namespace pdfreader {
namespace {

constexpr std::string_view kSharedNames[] = {
    "MediaBox",    "Length",    "CropBox",  "Type",      "Subtype", "Name",     "Pages",           "Page",
    "Parent",      "Font",      "Contents", "BaseFont",  "PDF",     "Text",     "ImageB",          "ImageC",
    "ImageI",      "Resources", "ProcSet",  "ExtGState", "Type1",   "TrueType", "WinAnsiEncoding", "Filter",
    "FlateDecode", "Annot",     "URI",      "Goto",      "XYZ",     "iSQP"};

}  // namespace

TPDFStructure::TPDFStructure(TPDFBudgetRef budget)
    : FBudget(budget ? std::move(budget) : std::make_shared<TPDFBudget>()) {}

TPDFStructure::~TPDFStructure() { FreeAll(); }

void TPDFStructure::FreeAll() {
  FSharedNames.clear();
  FObjects.clear();  // objects never free each other
}

void TPDFStructure::ClearObjects() {
  FreeAll();
  FObjects.shrink_to_fit();
  FFreeSlots = 0;
  SetPrecision(4);
}

void TPDFStructure::SetPrecision(int decimals) {
  FPrecision = decimals;
  FPrecisionFormat = "0." + std::string(static_cast<std::size_t>(std::max(decimals, 0)), '0');
}

bool TPDFStructure::IsSharedNameText(const std::string& text) {
  // Asked for every name a parse makes: a short list, each compared by length first.
  return std::any_of(std::begin(kSharedNames), std::end(kSharedNames),
                     [&text](std::string_view name) { return name == text; });
}

bool TPDFStructure::HasRoom() const { return FObjects.size() < Limits().MaxObjects; }

void TPDFStructure::ReserveSlots(int n) {
  if (FFreeSlots >= n) return;
  // The free-slot count follows the rule exactly; the storage under it grows by half of itself
  // at least, so registering many objects never copies the list over and over.
  const std::size_t wanted = FObjects.size() + static_cast<std::size_t>(n);
  if (FObjects.capacity() < wanted) FObjects.reserve(std::max(wanted, FObjects.capacity() + FObjects.capacity() / 2));
  FFreeSlots = n;
}

void TPDFStructure::RegisterObject(std::unique_ptr<TPDFObject> object) {
  // Every parse makes objects: a long one (a huge array, a header of millions of numbers) stops
  // here when the reading was asked to.
  FBudget->NoteWork();
  if (FFreeSlots < 100) ReserveSlots(1000);
  object->FSerial = FNextSerial++;
  FObjects.push_back(std::move(object));
  --FFreeSlots;
}

int TPDFStructure::ObjectCount() const { return static_cast<int>(FObjects.size()); }

TPDFObject* TPDFStructure::ObjectAt(int i) const {
  if (i < 0 || static_cast<std::size_t>(i) >= FObjects.size()) return nullptr;
  return FObjects[static_cast<std::size_t>(i)].get();
}

void TPDFStructure::ReleaseObject(TPDFObject* object, bool forced) {
  if (object == nullptr) return;
  // The keep tests come before the search of the list: most releases offer objects that are
  // still held, and those then cost nothing.
  if (!forced) {
    const auto* name = As<TPDFName>(object);
    if (name != nullptr && name->Protected()) return;
  }
  // Even a forced release keeps an object that a container still refers to: freeing it would
  // leave that container pointing at freed memory. It goes when the store is cleared.
  if (object->FHolders > 0) return;
  auto it =
      std::find_if(FObjects.rbegin(), FObjects.rend(), [object](const auto& slot) { return slot.get() == object; });
  if (it == FObjects.rend()) return;
  object->DetachParts();
  if (auto* name = As<TPDFName>(object)) UnindexName(name);
  FObjects.erase(std::next(it).base());
}

template <class T, class... Args>
T* TPDFStructure::Make(Args&&... args) {
  auto object = std::make_unique<T>(this, std::forward<Args>(args)...);
  T* raw = object.get();
  RegisterObject(std::move(object));
  return raw;
}

TPDFDictionary* TPDFStructure::NewDictionary() { return Make<TPDFDictionary>(); }
TPDFArray* TPDFStructure::NewArray() { return Make<TPDFArray>(); }
TPDFNull* TPDFStructure::NewNull() { return Make<TPDFNull>(); }
TPDFBoolean* TPDFStructure::NewBoolean(bool value) { return Make<TPDFBoolean>(value); }
TPDFNumeric* TPDFStructure::NewNumeric(double value) { return Make<TPDFNumeric>(value); }

TPDFName* TPDFStructure::NewName(const std::string& text) {
  TPDFName* name = Make<TPDFName>(text);
  IndexName(name);
  return name;
}

TPDFString* TPDFStructure::NewString(const std::string& bytes, std::uint8_t form) {
  return Make<TPDFString>(bytes, form);
}

TPDFIndRef* TPDFStructure::NewIndRef(std::int32_t number, std::int32_t generation) {
  return Make<TPDFIndRef>(number, generation);
}

TPDFArray* TPDFStructure::NewArrayOf(const std::vector<TPDFObject*>& objects) {
  TPDFArray* array = NewArray();
  for (TPDFObject* object : objects) array->AddItem(object);
  return array;
}

TPDFArray* TPDFStructure::NewIntegerArray(const std::vector<std::int64_t>& integers) {
  TPDFArray* array = NewArray();
  for (std::int64_t value : integers) array->AddItem(NewNumeric(static_cast<double>(value)));
  return array;
}

TPDFArray* TPDFStructure::NewRealArray(const std::vector<double>& reals) {
  TPDFArray* array = NewArray();
  for (double value : reals) array->AddItem(NewNumeric(value));
  return array;
}

TPDFStream* TPDFStructure::NewStream(const std::string& bytes) {
  TPDFStream* stream = Make<TPDFStream>();
  stream->SetData(bytes);
  return stream;
}

TPDFName* TPDFStructure::SharedName(const std::string& text) {
  TPDFName* name = IsSharedNameText(text) ? FindName(text) : nullptr;
  if (name == nullptr) name = NewName(text);
  name->SetProtected(true);
  return name;
}

TPDFName* TPDFStructure::FindName(const std::string& text) const {
  if (IsSharedNameText(text)) {
    const auto it = FSharedNames.find(text);
    if (it == FSharedNames.end() || it->second.empty()) return nullptr;
    return it->second.begin()->second;
  }
  for (const auto& object : FObjects) {
    auto* name = As<TPDFName>(object.get());
    if (name != nullptr && name->Text() == text) return name;
  }
  return nullptr;
}

void TPDFStructure::IndexName(TPDFName* name) {
  if (IsSharedNameText(name->Text())) FSharedNames[name->Text()].emplace(name->FSerial, name);
}

void TPDFStructure::UnindexName(TPDFName* name) {
  const auto it = FSharedNames.find(name->Text());
  if (it != FSharedNames.end()) it->second.erase(name->FSerial);
}

void TPDFStructure::RenumberReferences(std::int32_t offset, bool zeroGenerations) {
  for (const auto& object : FObjects) {
    if (auto* ref = As<TPDFIndRef>(object.get())) {
      ref->RenumberAt(offset, 0);
      if (zeroGenerations) ref->SetReference(ref->RefNumber(), 0);
    }
  }
}

}  // namespace pdfreader
