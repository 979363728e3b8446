#pragma once

// The object store: creates, registers and frees the PDF objects of one document (or of one
// short-lived parse), and holds the scanner that turns PDF text into objects.

#include "pdfreader/pdf_limits.h"
#include "pdfreader/pdf_objects.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pdfreader {

class TPDFStructure {
 public:
  // (reference object, object number, generation) -> the object, or none.
  using TLookupHandler = std::function<TPDFObject*(TPDFIndRef*, std::int32_t, std::int32_t)>;
  // (sender, object, out number, out generation): numbers a new indirect object.
  using TNewObjectHandler = std::function<void(void*, TPDFObject*, std::int32_t&, std::int32_t&)>;

  // A store without a budget gets one of its own with the default limits.
  explicit TPDFStructure(TPDFBudgetRef budget = nullptr);
  ~TPDFStructure();
  TPDFStructure(const TPDFStructure&) = delete;
  TPDFStructure& operator=(const TPDFStructure&) = delete;

  void ClearObjects();
  void RegisterObject(std::unique_ptr<TPDFObject> object);
  void ReserveSlots(int n);
  void ReleaseObject(TPDFObject* object, bool forced);
  int ObjectCount() const;
  TPDFObject* ObjectAt(int i) const;
  int FreeSlots() const { return FFreeSlots; }

  TPDFDictionary* NewDictionary();
  TPDFArray* NewArray();
  TPDFNull* NewNull();
  TPDFBoolean* NewBoolean(bool value);
  TPDFNumeric* NewNumeric(double value);
  TPDFName* NewName(const std::string& text);
  TPDFString* NewString(const std::string& bytes, std::uint8_t form);
  TPDFIndRef* NewIndRef(std::int32_t number, std::int32_t generation);
  TPDFArray* NewArrayOf(const std::vector<TPDFObject*>& objects);
  TPDFArray* NewIntegerArray(const std::vector<std::int64_t>& integers);
  TPDFArray* NewRealArray(const std::vector<double>& reals);
  TPDFStream* NewStream(const std::string& bytes);
  TPDFName* SharedName(const std::string& text);
  TPDFName* FindName(const std::string& text) const;
  void RenumberReferences(std::int32_t offset, bool zeroGenerations);

  // Reads the first object of the text; none when there is none.
  TPDFObject* ParseText(std::string_view text);
  std::string HexTextToBytes(std::string_view text) const;
  std::string UnescapeLiteral(std::string_view text) const;

  static bool IsSharedNameText(const std::string& text);

  TLookupHandler LookupHandler;
  TNewObjectHandler NewObjectHandler;

  int Precision() const { return FPrecision; }
  const std::string& PrecisionFormat() const { return FPrecisionFormat; }
  void SetPrecision(int decimals);

  const TPDFBudgetRef& Budget() const { return FBudget; }
  const TPDFLimits& Limits() const { return FBudget->Limits(); }
  // False once the store holds as many objects as its limits allow; the scanner stops there.
  bool HasRoom() const;

 private:
  friend class TPDFName;
  template <class T, class... Args>
  T* Make(Args&&... args);
  void IndexName(TPDFName* name);
  void UnindexName(TPDFName* name);
  void FreeAll();

  std::vector<std::unique_ptr<TPDFObject>> FObjects;  // the used part, in registration order
  int FFreeSlots = 0;
  std::uint64_t FNextSerial = 1;
  std::string FPrecisionFormat = "0.0000";
  int FPrecision = 4;
  TPDFBudgetRef FBudget;
  // Names whose text is in the shared list, by text and registration order, so that
  // SharedName need not scan the whole store.
  std::unordered_map<std::string, std::map<std::uint64_t, TPDFName*>> FSharedNames;
};

}  // namespace pdfreader
