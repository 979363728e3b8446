#pragma once

// The PDF value classes. Every object belongs to one TPDFStructure, which creates, registers and
// frees it; containers only refer to their parts (raw pointers into the store), so one object
// may sit in several containers and never frees another.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace pdfreader {

class TPDFStructure;
class TPDFDictionary;

class TPDFObject {
 public:
  explicit TPDFObject(TPDFStructure* owner) : FOwner(owner) {}
  virtual ~TPDFObject() = default;
  TPDFObject(const TPDFObject&) = delete;
  TPDFObject& operator=(const TPDFObject&) = delete;

  virtual std::string ToText() const = 0;
  virtual void Unregister();
  virtual void Renumber(std::int32_t offset);
  virtual bool ContainsObject(const TPDFObject* object) const;

  void MarkIndirect(std::int32_t number, std::int32_t generation);

  TPDFStructure* Owner() const { return FOwner; }
  bool Indirect() const { return FIndirect; }
  std::int32_t ObjectNumber() const { return FObjectNumber; }
  std::int32_t Generation() const { return FGeneration; }

  // Depth-bounded forms of the recursive operations; the ones above start them at depth 0.
  // Past the store's depth limit a walk goes no further.
  virtual void WriteText(std::string& out, int depth) const;
  virtual void UnregisterAt(int depth);
  virtual void RenumberAt(std::int32_t offset, int depth);

 protected:
  friend class TPDFDictionary;
  friend class TPDFArray;
  friend class TPDFStream;
  friend class TPDFStructure;
  // Drops this container's hold on its parts; called by the store just before it frees it.
  virtual void DetachParts() {}
  int MaxDepth() const;
  std::string WrittenText() const;
  bool WriteNullPastDepth(std::string& out, int depth) const;

  // Containers count how often they refer to an object; the store frees only objects that no
  // container holds, so no container is ever left pointing at freed memory.
  static void Hold(TPDFObject* part);
  static void Unhold(TPDFObject* part);

 private:
  TPDFStructure* FOwner;
  bool FIndirect = false;
  std::int32_t FObjectNumber = 0;
  std::int32_t FGeneration = 0;
  std::int64_t FHolders = 0;
  std::uint64_t FSerial = 0;  // registration order, set by the store
};

class TPDFName : public TPDFObject {
 public:
  TPDFName(TPDFStructure* owner, std::string text) : TPDFObject(owner), FText(std::move(text)) {}
  std::string ToText() const override;
  const std::string& Text() const { return FText; }
  void SetNameText(const std::string& text);
  bool Protected() const { return FProtected; }
  void SetProtected(bool value) { FProtected = value; }

 private:
  std::string FText;
  bool FProtected = false;
};

class TPDFNull : public TPDFObject {
 public:
  using TPDFObject::TPDFObject;
  std::string ToText() const override { return "null"; }
};

class TPDFBoolean : public TPDFObject {
 public:
  TPDFBoolean(TPDFStructure* owner, bool value) : TPDFObject(owner), FValue(value) {}
  std::string ToText() const override { return FValue ? "true" : "false"; }
  bool GetBool() const { return FValue; }
  void SetBool(bool value) { FValue = value; }

 private:
  bool FValue;
};

class TPDFNumeric : public TPDFObject {
 public:
  TPDFNumeric(TPDFStructure* owner, double value) : TPDFObject(owner), FValue(value) {}
  std::string ToText() const override;
  double GetReal() const { return FValue; }
  void SetReal(double value) { FValue = value; }
  std::int64_t GetInt() const;

 private:
  double FValue;
};

class TPDFString : public TPDFObject {
 public:
  enum : std::uint8_t { Literal = 0, Hexadecimal = 1 };
  TPDFString(TPDFStructure* owner, std::string value, std::uint8_t form)
      : TPDFObject(owner), FValue(std::move(value)), FForm(form) {}
  std::string ToText() const override;
  const std::string& GetString() const { return FValue; }
  void SetString(std::string value) { FValue = std::move(value); }
  std::uint8_t Form() const { return FForm; }

 private:
  std::string FValue;
  std::uint8_t FForm;
};

class TPDFIndRef : public TPDFObject {
 public:
  TPDFIndRef(TPDFStructure* owner, std::int32_t number, std::int32_t generation)
      : TPDFObject(owner), FGeneration(generation), FNumber(number) {}
  std::string ToText() const override;
  std::int32_t RefNumber() const { return FNumber; }
  std::int32_t RefGeneration() const { return FGeneration; }
  void SetReference(std::int32_t number, std::int32_t generation) {
    FNumber = number;
    FGeneration = generation;
  }
  // Asks the store's lookup handler each time; nothing is cached.
  TPDFObject* Resolve();

  void RenumberAt(std::int32_t offset, int depth) override;

 private:
  std::int32_t FGeneration;
  std::int32_t FNumber;
};

class TPDFDictionary : public TPDFObject {
 public:
  struct Entry {
    TPDFName* Key;
    TPDFObject* Value;
  };

  using TPDFObject::TPDFObject;
  std::string ToText() const override;
  bool ContainsObject(const TPDFObject* object) const override;

  int IndexOfKey(const std::string& text) const;
  void PutEntry(TPDFName* key, TPDFObject* value);
  void SetItem(const std::string& text, TPDFObject* value);
  TPDFObject* GetItem(const std::string& text, bool resolve) const;
  std::int64_t GetInteger(const std::string& text, std::int64_t fallback) const;
  std::string GetTextValue(const std::string& text) const;
  std::string GetTypeName() const;
  int EntryCount() const { return static_cast<int>(FEntries.size()); }
  Entry EntryAt(int i) const;
  void RemoveKey(const std::string& text);
  void DeleteKey(const std::string& text);
  void ClearEntries();
  void CopyEntries(const TPDFDictionary* source);

  // 1-based position just past ">>" in the text the scanner read; 0 when not scanned.
  std::int32_t EndPos = 0;

  void WriteText(std::string& out, int depth) const override;
  void UnregisterAt(int depth) override;
  void RenumberAt(std::int32_t offset, int depth) override;

 protected:
  void DetachParts() override;

 private:
  void DetachEntry(std::size_t index);
  std::vector<Entry> FEntries;
  // Key texts to positions for large dictionaries, so that reading one with many keys stays
  // linear; rebuilt after entries are removed. Made only for those: most dictionaries are small.
  mutable std::unique_ptr<std::unordered_map<std::string, std::size_t>> FKeyIndex;
  mutable bool FKeyIndexValid = false;
};

class TPDFArray : public TPDFObject {
 public:
  using TPDFObject::TPDFObject;
  std::string ToText() const override;
  bool ContainsObject(const TPDFObject* object) const override;

  void AddItem(TPDFObject* object);
  int ItemCount() const { return static_cast<int>(FItems.size()); }
  TPDFObject* ItemAt(int i) const;
  void InsertAt(int i, TPDFObject* object);
  void RemoveAt(int i);
  void RemoveItem(const TPDFObject* object, bool compareByText);
  void ReplaceAt(int i, TPDFObject* object);
  void SetItemAt(int i, TPDFObject* object);
  void MoveItem(int from, int to);
  int IndexOfText(const TPDFObject* object) const;
  bool ContainsText(const std::string& text) const;
  void ClearItems();
  void ReserveItems(int n);
  int FreeSlots() const { return FFreeSlots; }

  void WriteText(std::string& out, int depth) const override;
  void UnregisterAt(int depth) override;
  void RenumberAt(std::int32_t offset, int depth) override;

 protected:
  void DetachParts() override;

 private:
  std::vector<TPDFObject*> FItems;  // the used part; free slots are kept as a count
  int FFreeSlots = 0;
};

class TPDFStream : public TPDFObject {
 public:
  explicit TPDFStream(TPDFStructure* owner);
  std::string ToText() const override;
  bool ContainsObject(const TPDFObject* object) const override;

  TPDFDictionary* Dictionary() const { return FDictionary; }
  const std::string& GetData() const { return FData; }
  void SetData(std::string bytes);
  void SetContent(const std::string& bytes, bool deflate);
  void LoadFromFileStream(std::istream& stream, bool deflate);
  void SetDictionary(TPDFDictionary* dictionary);
  // Runs the filters named in the dictionary over the raw data; the stream is left unchanged.
  std::string DecodeFilters() const;

  void WriteText(std::string& out, int depth) const override;
  void UnregisterAt(int depth) override;
  void RenumberAt(std::int32_t offset, int depth) override;

 protected:
  void DetachParts() override;

 private:
  TPDFDictionary* FDictionary;
  std::string FData;
};

// Type checks for objects that may be none.
template <class T>
T* As(TPDFObject* object) {
  return dynamic_cast<T*>(object);
}
template <class T>
const T* As(const TPDFObject* object) {
  return dynamic_cast<const T*>(object);
}

}  // namespace pdfreader
