#pragma once

// One PDF document: the whole file in memory, its object table, trailer, page tree and the
// state of the standard security handler.

#include "pdfreader/pdf_input.h"
#include "pdfreader/pdf_page_tree.h"
#include "pdfreader/pdf_seen_numbers.h"
#include "pdfreader/pdf_structure.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace pdfreader {

class TPDFDocument;
struct TObjectDefinition;

struct TXRefEntry {
  std::int32_t ObjectNumber = 0;
  std::int32_t Generation = 0;
  std::int64_t Offset = 0;
  std::int32_t ContainerNumber = 0;
  std::int32_t IndexInContainer = 0;
  bool InUse = false;
  bool InObjectStream = false;
};

// Holds a decoded object stream in the document's cache while an object's text is read from it.
class TDocumentObjectStreamPin {
 public:
  TDocumentObjectStreamPin() = default;
  ~TDocumentObjectStreamPin() {
    if (FPins != nullptr) --*FPins;
  }
  TDocumentObjectStreamPin(const TDocumentObjectStreamPin&) = delete;
  TDocumentObjectStreamPin& operator=(const TDocumentObjectStreamPin&) = delete;
  template <class T>
  void Hold(T* data) {
    FPins = &data->Pins;
    ++*FPins;
  }

 private:
  int* FPins = nullptr;
};

class TPDFIndObj {
 public:
  explicit TPDFIndObj(TPDFDocument* document) : FDocument(document) {}

  TPDFObject* GetIndObject();
  void ParseIndObj();
  std::string GetIndObjText();
  // parsed: the first object of text when the caller has it already.
  bool FindStreamData(std::string_view text, std::int64_t& start, std::int64_t& length,
                      const TPDFDictionary* parsed = nullptr);
  void DecryptIndObj();

  // Ordered by size: a large file has hundreds of thousands of entries.
  std::int32_t ObjectNumber = 0;
  std::int32_t Generation = 0;
  TPDFObject* Object = nullptr;  // in the document's store
  std::int64_t Start = 0;
  std::int64_t Length = 0;
  std::int32_t ContainerNumber = 0;
  std::int32_t IndexInContainer = 0;
  bool ParsedFlag = false;
  bool DecryptedFlag = false;
  bool InObjectStream = false;
  // Whether the definition stands where the entry says: learnt when the entry is first used.
  enum class TCheck : std::uint8_t { Unknown, Holds, Misses };
  TCheck Check = TCheck::Holds;

 private:
  std::string ExtractFromObjectStream();
  // The object's text inside its container, without the "N G obj" before it.
  bool ObjectStreamSlice(std::string_view& body, TDocumentObjectStreamPin& pin);
  TPDFDocument* FDocument;
};

// Why ReadDocument returned false.
enum class TPDFReadFailure { None, NotPdf, Damaged, TooLarge, Stopped };

class TPDFDocument {
 public:
  // stop: asked during ReadDocument; once it answers true the reading ends with Stopped.
  explicit TPDFDocument(const TPDFLimits& limits = {}, TPDFStopTest stop = {});
  ~TPDFDocument();
  TPDFDocument(const TPDFDocument&) = delete;
  TPDFDocument& operator=(const TPDFDocument&) = delete;

  // Loading.
  bool ReadDocument(TPDFInput& input);
  bool ReadDocument(std::istream& stream);
  bool ParseDocument();
  bool CheckHeader();
  void ResetDocument();
  TPDFDictionary* GetRootDict();
  TPDFDictionary* GetPagesDict();

  // Object table.
  bool ReadCrossReference();
  void OnXRefEntry(std::int32_t number, std::int64_t second, std::int32_t third, char type);
  void OnTrailer(const std::string& text);
  int OnXRefSection(std::int64_t offset);
  void BuildObjectTable();
  // nullptr also for an entry whose definition is not where it says.
  TPDFIndObj* FindIndObj(std::int32_t number, std::int32_t generation);
  TPDFIndObj* AddIndObj(TPDFObject* object);
  TPDFObject* LookupIndObj(TPDFIndRef* reference, std::int32_t number, std::int32_t generation);
  void NumberNewObject(void* sender, TPDFObject* object, std::int32_t& number, std::int32_t& generation);
  TPDFObject* LookupPageObject(TPDFIndRef* reference);

  // Standard security handler.
  void ReadEncryptDict();
  int EncryptionState();
  // An encryption this reader does not decrypt (EncryptionState 2) whose empty user password
  // it can still test, and which that password does not open.
  bool NewerHandlerNeedsPassword();
  void DecodePermissions(std::int32_t p);
  TPDFArray* GetDocumentID();
  void ComputeKeys();
  bool CheckUserPassword(const std::string& password);
  bool CheckOwnerPassword(const std::string& password);
  void TryPassword(const std::string& password);
  std::string ObjectKey(std::int32_t number, std::int32_t generation) const;
  void DecryptObject(const std::string& key, TPDFObject* object);
  void DecryptReferenced(std::int32_t number, std::int32_t generation);
  void WalkReferences(TPDFObject* object);

  // The blank document and the Info dictionary.
  bool CreateBlankDocument();
  void SetInfoEntry(const std::string& key, const std::string& value);
  TPDFDictionary* GetInfoDict();

  // The whole file: a read-only mapping of it, or the bytes read from a stream, kept unchanged
  // for the document's life.
  std::string_view FileText;
  std::string PDFVersion;
  std::unique_ptr<TPDFStructure> Store;
  // Entries owned by the document, in table order. When the table is trusted as read, the
  // entries of objects in object streams are not in it (FindIndObj finds them).
  std::vector<TPDFIndObj*> ObjectTable;
  TPDFDictionary* Trailer = nullptr;
  std::unique_ptr<TPDFPageTree> PageTree;
  TPDFImageList Images;
  TPDFFontList Fonts;
  std::vector<TXRefEntry> XRefEntries;
  TSeenNumbers SeenNumbers;  // object numbers already taken while the cross reference is read
  std::vector<std::int64_t> SectionOffsets;
  bool LinearizedFlag = false;
  TPDFReadFailure ReadFailure = TPDFReadFailure::None;  // set by ReadDocument
  // A cross-reference stream listed entries past its own /Size: the file is damaged, which is
  // why it may show no page.
  bool XRefListedPastSize = false;

  // Security state.
  bool Encrypted = false;
  bool EncryptionRead = false;
  std::int32_t KeyLength = 0;
  std::int32_t R = 0;
  std::int32_t V = 0;
  std::string O;
  std::string U;
  std::int32_t P = 0;
  std::string AcceptedPassword;
  std::string DocumentKey;
  std::string ComputedKey;
  std::string OwnerPassword;
  std::string UserPassword;
  std::string OWork;
  std::string UWork;
  std::uint32_t PermissionWord = 0;
  std::uint8_t PermissionBytes[2] = {0, 0};
  bool Permission16Bit = false;
  bool LongKeyMode = false;

  const TPDFLimits& Limits() const { return FBudget->Limits(); }

 private:
  friend class TPDFIndObj;
  void LinearizationProbe();
  bool ParseStructure();
  void ResetContent();
  void TakeTrailer(std::string_view text);
  // The table is trusted as read and each entry checked when first used. An entry that misses
  // its object while the document loads means the table needs mending: the load starts again
  // with every entry checked up front (BuildObjectTable's full check and the repairs).
  struct TMendNeeded {};
  bool EntryHolds(TPDFIndObj& entry);
  void EntryMisses();
  void CheckEveryEntry();
  std::int64_t TextEnd(TPDFIndObj& entry);
  bool CountBelieved(std::int64_t count);  // as many objects as pages, at least
  std::int64_t FBelieveBase = 0;           // entries that need no check when the page tree is made
  std::size_t FBelieveCursor = 0;
  std::int64_t FBelieveHolds = 0;
  std::int32_t HighestNumber();
  bool FCheckEveryEntry = false;  // the table is built with every entry checked
  bool FEveryEntryChecked = false;
  bool FHighestSettled = false;
  bool FLoading = false;
  bool FMendNeeded = false;
  std::size_t FInObjectStreams = 0;  // entries of the built table kept in object streams
  std::size_t FBuiltEntries = 0;     // ObjectTable's entries from the cross reference, by offset
  std::vector<std::int64_t> FSectionsSorted;
  // Entries in object streams of a table trusted as read, by number; their TPDFIndObj is made
  // when first asked for and is not in ObjectTable.
  struct TCompressedEntry {
    std::int32_t Number;
    std::int32_t Container;
    std::int32_t Index;
  };
  std::vector<TCompressedEntry> FCompressed;
  std::unordered_map<std::size_t, TPDFIndObj*> FCompressedMade;  // by place in FCompressed
  TPDFIndObj* CompressedEntry(std::int32_t number, std::int32_t generation);
  bool TableEmpty() const;
  // Repairs of an unusable cross reference (the file is read for definitions instead).
  void RebuildFromFile();
  void FillMissingFromFile();
  void KeepRealSectionOffsets();
  // Makes the newest catalog of the table the trailer's /Root.
  void TakeNewestCatalog();
  std::string_view HeadOf(const TPDFIndObj& entry) const;
  std::vector<TObjectDefinition> ScanFile();  // the file's definitions, let go behind the scan
  std::function<void(std::size_t)> LetGoBehind();
  std::function<void(std::size_t)> ScanPassed();  // LetGoBehind, stopping when asked to
  void IndexEntry(TPDFIndObj* entry);
  std::string DocumentIdBytes();

  // Decoded object streams by container number, so reading every object of a file decodes each
  // container once. An entry made before the container was decrypted is made again after.
  // Decoded object streams are kept within a byte budget (the least recently used go first);
  // their headers are kept as plain numbers, not as objects of the store.
  struct TObjectStreamData {
    static constexpr std::int64_t kNotANumber = INT64_MIN;
    bool Decrypted = false;
    bool Usable = false;
    std::string Data;
    std::int64_t First = 0;
    std::int64_t N = 0;
    std::vector<std::int64_t> Header;  // the header's items; kNotANumber for other objects
    std::uint64_t LastUse = 0;
    int Pins = 0;                // texts being read from it: it stays in the cache
    std::uint64_t TextRead = 0;  // bytes of its objects' texts read since it was decoded
    // Item i of the header when it is a number.
    const std::int64_t* HeaderNumber(std::int64_t i) const {
      if (i < 0 || i >= static_cast<std::int64_t>(Header.size()) || Header[static_cast<std::size_t>(i)] == kNotANumber)
        return nullptr;
      return &Header[static_cast<std::size_t>(i)];
    }
  };
  TObjectStreamData* ObjectStreamData(TPDFIndObj* container);
  void TrimObjectStreamCache(std::int32_t keep);
  std::uint64_t FObjectStreamUses = 0;
  std::uint64_t FObjectStreamBytes = 0;

  TPDFBudgetRef FBudget;
  std::unique_ptr<TPDFFileMapping> FMapping;
  std::deque<TPDFIndObj> FEntries;  // the entries of ObjectTable, in one place each
  std::string FOwnedText;
  // Keeps the first record of each object number (the newest section's); records beyond what
  // the file can hold are not taken.
  void CompactXRefEntries();
  std::size_t FXRefCompactAt = 0;
  std::size_t FXRefCap = 0;
  bool FXRefFull = false;
  // (number, generation) -> first entry in table order, sorted by key.
  std::vector<TPDFIndObj*> FIndex;
  std::int32_t FHighestNumber = 0;
  std::unordered_map<std::int32_t, TObjectStreamData> FObjectStreams;
  std::vector<std::int32_t> FUnverified;  // numbers whose entries missed their definitions
  int FFetchDepth = 0;                    // objects being parsed inside one another (/Length, containers)
};

}  // namespace pdfreader
