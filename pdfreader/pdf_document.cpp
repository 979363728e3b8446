#include "pdfreader/pdf_document.h"

#include "pdfreader/pdf_chars.h"
#include "pdfreader/pdf_extra.h"

#include <istream>
#include <new>

namespace pdfreader {
namespace {

constexpr std::int64_t kReadChunk = 33'554'432;  // 32 MiB
constexpr std::size_t kHeaderWindow = 1024;

// The leading run of "0123456789." of up to 10 bytes after a marker; false when no byte follows
// or the run is not a valid number text.
bool VersionAfter(std::string_view window, std::size_t markerEnd, std::string& version) {
  const std::string_view after = window.substr(std::min(markerEnd, window.size()), 10);
  if (after.empty()) return false;
  std::size_t k = 0;
  while (k < after.size() && (IsPdfDigit(after[k]) || after[k] == '.')) ++k;
  if (!IsNumericText(after.substr(0, k))) return false;
  version = std::string(after.substr(0, k));
  return true;
}

// Whether position p of text stands on a line after a "%".
bool InComment(std::string_view text, std::size_t p) {
  const std::size_t lineEnd = text.find_last_of("\r\n", p);
  const std::size_t lineStart = lineEnd == std::string_view::npos ? 0 : lineEnd + 1;
  return text.substr(lineStart, p - lineStart).find('%') != std::string_view::npos;
}

}  // namespace

TPDFDocument::TPDFDocument(const TPDFLimits& limits, TPDFStopTest stop)
    : FBudget(std::make_shared<TPDFBudget>(limits, std::move(stop))) {
  Store = std::make_unique<TPDFStructure>(FBudget);
  Store->LookupHandler = [this](TPDFIndRef* reference, std::int32_t number, std::int32_t generation) {
    return LookupIndObj(reference, number, generation);
  };
  Store->NewObjectHandler = [this](void* sender, TPDFObject* object, std::int32_t& number, std::int32_t& generation) {
    NumberNewObject(sender, object, number, generation);
  };
  ResetDocument();
}

// The page tree points into the store, so it goes first.
TPDFDocument::~TPDFDocument() { PageTree.reset(); }

bool TPDFDocument::ReadDocument(std::istream& stream) {
  TPDFStdInput input(stream);
  return ReadDocument(input);
}

bool TPDFDocument::ReadDocument(TPDFInput& input) {
  bool result = false;
  ReadFailure = TPDFReadFailure::Damaged;
  try {
    const std::int64_t size = input.Size();
    if (size < 0) throw EPDFError("no size");
    // A file is mapped, not copied, so that memory does not grow with the file's size.
    if (auto mapping = input.Map()) {
      FMapping = std::move(mapping);
      FileText = FMapping->Text();
    } else {
      FOwnedText.assign(static_cast<std::size_t>(size), '\0');
      std::int64_t done = 0;
      do {
        const std::int64_t wanted = std::min(size - done, kReadChunk);
        if (input.Read(FOwnedText.data() + done, wanted) != wanted)
          throw EPDFError("Read file error. code: " + std::to_string(static_cast<unsigned>(input.LastError())));
        done += wanted;
      } while (done < size);
      FileText = FOwnedText;
    }
    if (!CheckHeader()) ReadFailure = TPDFReadFailure::NotPdf;
    result = ParseDocument();
  } catch (const EPDFStopped&) {
    result = false;
  } catch (const EPDFLimitError&) {
    ReadFailure = TPDFReadFailure::TooLarge;
    result = false;
  } catch (const std::bad_alloc&) {
    ReadFailure = TPDFReadFailure::TooLarge;
    result = false;
  } catch (const std::exception&) {
    result = false;  // the file's structure cannot be read
  }
  // A stop seen anywhere, even where a step took it for a fault and went on, makes the whole
  // reading a stopped one: what it found may be short of what the file holds. The stop tests end
  // first, so that emptying the document cannot stop half-way.
  if (FBudget->EndStopTests()) {
    ReadFailure = TPDFReadFailure::Stopped;
    result = false;
  }
  if (!result) ResetDocument();
  if (result) ReadFailure = TPDFReadFailure::None;
  TryPassword("");
  return result;
}

bool TPDFDocument::ParseDocument() {
  if (!CheckHeader()) return false;
  // First with the table trusted as read; when an entry it uses misses its object, again with
  // the table checked whole and mended, as if the first attempt had not been made.
  FCheckEveryEntry = false;
  FMendNeeded = false;
  const TPDFBudget budgetAtStart = *FBudget;
  struct TLoading {
    bool& Flag;
    ~TLoading() { Flag = false; }
  } loading{FLoading};
  FLoading = true;
  try {
    const bool result = ParseStructure();
    if (!FMendNeeded) return result;
  } catch (const TMendNeeded&) {
  }
  ResetContent();
  *FBudget = budgetAtStart;
  FCheckEveryEntry = true;
  return ParseStructure();
}

bool TPDFDocument::ParseStructure() {
  if (!ReadCrossReference()) return false;
  // Without a trailer the catalog cannot be looked up.
  if (Trailer == nullptr) return false;
  // The empty password is tried before anything is fetched, so that an encrypted object stream
  // is decrypted before it is decoded (its catalog would otherwise come out null); it is tried
  // once more when loading ends.
  TryPassword("");
  // A trailer without a usable /Root: the catalog is looked for as a repair does.
  if (As<TPDFDictionary>(Trailer->GetItem("Root", true)) == nullptr) TakeNewestCatalog();
  PageTree.reset();
  // A page is an object of its own: a /Count beyond the objects of the file is not believed.
  TPDFDictionary* pages = GetPagesDict();
  FBelieveBase = static_cast<std::int64_t>(ObjectTable.size() - FBuiltEntries + FInObjectStreams);
  FBelieveCursor = 0;
  FBelieveHolds = 0;
  if (FEveryEntryChecked) {
    FBelieveBase = static_cast<std::int64_t>(ObjectTable.size() + FCompressed.size());
    FBelieveCursor = FBuiltEntries;
  }
  PageTree =
      std::make_unique<TPDFPageTree>(pages, &Images, [this](std::int64_t count) { return CountBelieved(count); });
  PageTree->DecryptNotification = [this](std::int32_t number, std::int32_t generation) {
    DecryptReferenced(number, generation);
  };
  PageTree->SetCurrentPage(1);
  PageTree->SetPageWalkLookup([this](TPDFIndRef* reference) { return LookupPageObject(reference); }, this);
  LinearizationProbe();
  return true;
}

bool TPDFDocument::CheckHeader() {
  const std::string_view window = FileText.substr(0, kHeaderWindow);
  const std::size_t pdf = window.find("%PDF-");
  const std::size_t ps = window.find("%!PS-Adobe-");
  if (pdf == std::string_view::npos && ps == std::string_view::npos) return false;
  std::string version;
  bool valid = false;
  if (pdf != std::string_view::npos) valid = VersionAfter(window, pdf + 5, version);
  if (ps != std::string_view::npos) {
    const std::string_view after = window.substr(ps + 11, 20);
    const std::size_t marker = after.find("PDF-");
    std::string psVersion;
    if (marker != std::string_view::npos && VersionAfter(window, ps + 11 + marker + 4, psVersion)) {
      version = psVersion;
      valid = true;
    }
  }
  if (valid) PDFVersion = version;
  return valid;
}

void TPDFDocument::ResetDocument() {
  ResetContent();
  FileText = {};
  FOwnedText.clear();
  FOwnedText.shrink_to_fit();
  FMapping.reset();
}

void TPDFDocument::ResetContent() {
  PageTree.reset();
  Store->ClearObjects();
  FObjectStreams.clear();
  FObjectStreamBytes = 0;
  Trailer = Store->NewDictionary();
  ObjectTable.clear();
  FEntries.clear();
  FIndex.clear();
  FHighestNumber = 0;
  FBuiltEntries = 0;
  FInObjectStreams = 0;
  FCompressed.clear();
  FCompressedMade.clear();
  XRefEntries.clear();
  SectionOffsets.clear();
  XRefListedPastSize = false;
  FUnverified.clear();
  PageTree = std::make_unique<TPDFPageTree>(nullptr, &Images);
  Images.clear();
  Fonts.clear();
  LinearizedFlag = false;
  AcceptedPassword.clear();
  KeyLength = 0;
  R = 0;
  V = 0;
  P = 0;
  O.clear();
  U.clear();
  Encrypted = false;
  EncryptionRead = false;
}

TPDFDictionary* TPDFDocument::GetRootDict() {
  if (Trailer == nullptr) Trailer = Store->NewDictionary();
  if (auto* root = As<TPDFDictionary>(Trailer->GetItem("Root", true))) return root;
  TPDFDictionary* root = Store->NewDictionary();
  const TPDFIndObj* entry = AddIndObj(root);
  Trailer->SetItem("Root", Store->NewIndRef(entry->ObjectNumber, entry->Generation));
  return root;
}

TPDFDictionary* TPDFDocument::GetPagesDict() { return As<TPDFDictionary>(GetRootDict()->GetItem("Pages", true)); }

void TPDFDocument::LinearizationProbe() {
  const std::string_view window = FileText.substr(0, kHeaderWindow);
  LinearizedFlag = false;
  if (window.find("/Linearized") == std::string_view::npos) return;
  // The first " obj" outside a comment: the binary comment after the header may hold any
  // bytes, and a comment must not name an object that sends a sound file to repair.
  std::size_t obj = window.find(" obj");
  while (obj != std::string_view::npos && InComment(window, obj)) obj = window.find(" obj", obj + 1);
  // Without " obj" in the window there is no number pair to read; the probe ends.
  if (obj == std::string_view::npos) return;
  std::size_t i = obj;  // one past the character just before " obj"
  while (i > 0 && !IsPdfDigit(window[i - 1])) --i;
  while (i > 0 && IsPdfDigit(window[i - 1])) --i;
  while (i > 0 && !IsPdfDigit(window[i - 1])) --i;
  while (i > 0 && IsPdfDigit(window[i - 1])) --i;
  auto run = [&window, &i](bool digits) {
    const std::size_t start = i;
    while (i < window.size() && IsPdfDigit(window[i]) == digits) ++i;
    return window.substr(start, i - start);
  };
  const std::int32_t number = ParseInt32Def(run(true), 0);
  run(false);
  const std::int32_t generation = ParseInt32Def(run(true), 0);
  TPDFIndObj* entry = FindIndObj(number, generation);
  if (entry == nullptr) throw EPDFError("linearization dictionary not in the object table");
  auto* dict = As<TPDFDictionary>(entry->GetIndObject());
  if (dict != nullptr && dict->IndexOfKey("Linearized") >= 0) {
    LinearizedFlag = true;
    dict->ClearEntries();
  }
}

}  // namespace pdfreader
