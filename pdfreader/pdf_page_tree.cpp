/*
 * Finds pages in a PDF page tree by number and prepares the chosen page for drawing.
 * SetCurrentPage looks the page up, first in a cache that FindPage fills, and makes its /Contents
 * an array of streams ending in a stream marked with /LC /QQAP. It then loads that last stream's
 * decoded text into the painter. The painter's OnChange callback writes the painter's text back
 * into that stream, so the callback is detached while a page switch resets the painter. Pages are
 * located by subtree /Count; when the believability check rejects the root /Count, leaves are
 * counted directly instead.
 */
#include "pdfreader/pdf_page_tree.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace pdfreader {
namespace {

// The library's own last content stream of a page stays below this size; a larger one gets a
// new marked stream after it.
constexpr std::size_t kMaxMarkedStream = 500000;

// Follows at most one reference, for values that a PDF may give either directly or indirectly.
TPDFObject* ResolveOnce(TPDFObject* object) {
  if (auto* reference = As<TPDFIndRef>(object)) return reference->Resolve();
  return object;
}

// The library's own content stream is recognised by its unresolved /LC name having the text QQAP.
bool IsMarked(const TPDFStream* stream) {
  const auto* mark = As<TPDFName>(stream->Dictionary()->GetItem("LC", false));
  return mark != nullptr && mark->Text() == "QQAP";
}

}  // namespace

// ---- TPDFPainter ----

void TPDFPainter::Reset() {
  std::string().swap(FText);  // a page's text may be large: it goes before the next is decoded
  // With the callback set, a reset writes the now empty text back into the current stream;
  // SetCurrentPage therefore clears OnChange around its own Reset call.
  if (OnChange) OnChange();
}

void TPDFPainter::LoadText(std::string text) {
  FText = std::move(text);
  // Non-empty loaded text always ends in a space; empty text stays empty.
  if (!FText.empty() && FText.back() != ' ') FText += ' ';
}

// The result always ends in a newline; for example, "q " is returned as "q \n".
std::string TPDFPainter::GetText() const { return (!FText.empty() && FText.back() == '\n') ? FText : FText + '\n'; }

// ---- TPDFPageTree ----

TPDFPageTree::TPDFPageTree(TPDFDictionary* root, TPDFImageList* images, TBelievable believable)
    : FPainter(std::make_unique<TPDFPainter>()),
      FImages(images),
      FAnnots(std::make_unique<TPDFAnnots>()),
      FBelievable(std::move(believable)) {
  FPainter->OnChange = [this] { PainterWriteBack(); };
  // Without a root the painter falls back to precision 4 and no page is loaded.
  if (root != nullptr) {
    FStore = root->Owner();
    FRoot = root;
    FPainter->Precision = FStore->Precision();
    SetCurrentPage(1);
  } else {
    FPainter->Precision = 4;
  }
}

TPDFPageTree::~TPDFPageTree() = default;

std::int32_t TPDFPageTree::PageTreeCount() {
  if (FRoot == nullptr) return 0;
  // /Count is clamped to [0, INT32_MAX]. When the check rejects it, the leaf count is used instead
  // and is recounted only when the rejected value changes. For example, a root claiming 1000000
  // pages with 12 real leaves gives 12 on every call until /Count changes.
  auto count = static_cast<std::int32_t>(std::clamp<std::int64_t>(FRoot->GetInteger("Count", 0), 0, INT32_MAX));
  if (FBelievable && !FBelievable(count)) {
    if (FUnbelievedCount != count) {
      FLeafCount = CountLeaves();
      FUnbelievedCount = count;
    }
    count = FLeafCount;
  }
  // Cached pages beyond the current count are dropped.
  std::erase_if(FPageCache, [count](const auto& entry) { return entry.first > count; });
  return count;
}

TPDFDictionary* TPDFPageTree::FindPage(std::int32_t n) {
  if (n < 1 || PageTreeCount() < n) return nullptr;
  // FParent starts at the root and ends at the deepest /Pages node entered, which GetPageResources
  // uses for inherited /Resources.
  FParent = FRoot;
  auto* kids = As<TPDFArray>(FRoot->GetItem("Kids", true));
  TPDFDictionary* result = kids != nullptr ? FindPageInKids(kids, n) : nullptr;
  if (result != nullptr)
    FPageCache[n] = result;
  else
    FPageCache.erase(n);
  return result;
}

TPDFDictionary* TPDFPageTree::FindPageInKids(TPDFArray* kids, std::int32_t n) {
  // The walk never backtracks: it either skips a whole subtree by its /Count or descends into
  // it for good. So it is a loop, and a node or /Kids array met twice on the way down is a
  // cycle: the walk then finds no page.
  std::unordered_set<const TPDFObject*> visited{FRoot, kids};
  // running counts the pages before the current position. Example: with kids [Pages /Count 3,
  // Page, Pages /Count 5] and n=5, the first node is skipped (running 3). The Page brings running
  // to 4. The third node is entered because 4+5 is not below 5, and its first leaf is page 5.
  std::int64_t running = 0;
  TPDFArray* current = kids;
  for (int i = 0; i < current->ItemCount(); ++i) {
    FStore->Budget()->NoteWork();
    auto* reference = As<TPDFIndRef>(current->ItemAt(i));
    if (reference == nullptr) continue;
    // The last reference visited is kept; when a page is found these fields describe that page's
    // own reference.
    FLastReference = reference;
    FLastNumber = reference->RefNumber();
    FLastGeneration = reference->RefGeneration();
    FLastKids = current;
    auto* node = As<TPDFDictionary>(reference->Resolve());
    if (node == nullptr) continue;
    std::string type = node->GetTypeName();
    // A node without /Type but with a /Kids array is walked as an intermediate node.
    if (type.empty() && As<TPDFArray>(node->GetItem("Kids", true)) != nullptr) type = "Pages";
    if (type == "Pages") {
      const auto* count = As<TPDFNumeric>(node->GetItem("Count", true));
      // A missing /Count counts as 0. Because running always stays below n, such a subtree is
      // always skipped.
      const std::int64_t c = count != nullptr ? count->GetInt() : 0;
      if (running + c < n) {
        running += c;
        continue;
      }
      auto* subKids = As<TPDFArray>(node->GetItem("Kids", true));
      // A chosen subtree without /Kids is passed over without advancing running.
      if (subKids == nullptr) continue;
      FParent = node;
      if (!visited.insert(node).second || !visited.insert(subKids).second) return nullptr;
      current = subKids;
      // Setting i to -1 makes the loop restart at index 0 of the new array.
      i = -1;
    } else if (type == "Page") {
      if (running + 1 == n) return node;
      running += 1;
    }
  }
  return nullptr;
}

std::int32_t TPDFPageTree::CountLeaves() {
  // Every node once, as the page walk types them; a node met again (a cycle, or a subtree
  // named twice) adds nothing.
  std::unordered_set<const TPDFObject*> visited{FRoot};
  // An explicit stack replaces recursion, so a deep tree does not deepen the call stack.
  std::vector<TPDFArray*> pending;
  if (auto* kids = As<TPDFArray>(FRoot->GetItem("Kids", true))) pending.push_back(kids);
  std::int64_t leaves = 0;
  while (!pending.empty()) {
    TPDFArray* kids = pending.back();
    pending.pop_back();
    if (!visited.insert(kids).second) continue;
    for (int i = 0; i < kids->ItemCount(); ++i) {
      FStore->Budget()->NoteWork();
      auto* reference = As<TPDFIndRef>(kids->ItemAt(i));
      auto* node = reference != nullptr ? As<TPDFDictionary>(reference->Resolve()) : nullptr;
      if (node == nullptr || !visited.insert(node).second) continue;
      std::string type = node->GetTypeName();
      auto* subKids = As<TPDFArray>(node->GetItem("Kids", true));
      if (type.empty() && subKids != nullptr) type = "Pages";
      // A /Pages node without /Kids and a node of any other type add nothing.
      if (type == "Pages" && subKids != nullptr)
        pending.push_back(subKids);
      else if (type == "Page")
        ++leaves;
    }
  }
  return static_cast<std::int32_t>(std::min<std::int64_t>(leaves, INT32_MAX));
}

// Without a NewObjectHandler the reference is 0 0. The handler receives this tree and the new
// object and may set the number and generation.
TPDFIndRef* TPDFPageTree::RegisterNew(TPDFObject* object) {
  std::int32_t number = 0;
  std::int32_t generation = 0;
  if (FStore->NewObjectHandler) FStore->NewObjectHandler(this, object, number, generation);
  return FStore->NewIndRef(number, generation);
}

TPDFStream* TPDFPageTree::NewMarkedStream() {
  TPDFStream* stream = FStore->NewStream({});
  stream->Dictionary()->SetItem("LC", FStore->SharedName("QQAP"));
  return stream;
}

void TPDFPageTree::SetCurrentPage(std::int32_t n) {
  // An out-of-range n falls back to the current page. Before any page is loaded that is 0, which
  // finds nothing and leaves FPage null. FReady stays false unless every step succeeds.
  if (n < 1 || n > PageTreeCount()) n = FCurrentPage;
  FReady = false;
  TPDFDictionary* page = nullptr;
  if (n >= 1) {
    const auto cached = FPageCache.find(n);
    page = cached != FPageCache.end() ? cached->second : FindPage(n);
  }
  FPage = page;
  if (page == nullptr) return;

  FCurrentPage = n;
  FContentStreams.clear();
  if (auto* annots = As<TPDFArray>(page->GetItem("Annots", true)))
    FAnnots->SetArray(annots);
  else
    FAnnots->Clear();

  // /Contents is read unresolved to tell a missing entry, a direct array and a reference apart;
  // any other value leaves contents null, and the function returns with FPage set but not ready.
  TPDFObject* value = page->GetItem("Contents", false);
  TPDFArray* contents = nullptr;
  if (value == nullptr) {
    TPDFStream* marked = NewMarkedStream();
    TPDFIndRef* reference = RegisterNew(marked);
    contents = FStore->NewArray();
    page->SetItem("Contents", contents);
    contents->AddItem(reference);
  } else if (auto* array = As<TPDFArray>(value)) {
    contents = array;
  } else if (auto* reference = As<TPDFIndRef>(value)) {
    // A reference to anything other than an array is wrapped in a new direct array. Because of
    // RemoveKey, SetItem then adds /Contents as a new last entry rather than replacing it in
    // place.
    contents = As<TPDFArray>(reference->Resolve());
    if (contents == nullptr) {
      contents = FStore->NewArrayOf({reference});
      page->RemoveKey("Contents");
      page->SetItem("Contents", contents);
    }
  }
  if (contents == nullptr) return;

  const int count = contents->ItemCount();
  auto* last = count > 0 ? As<TPDFStream>(ResolveOnce(contents->ItemAt(count - 1))) : nullptr;
  // A new marked stream is appended when the last stream is missing, unmarked or larger than
  // kMaxMarkedStream, so the painter always edits a marked stream.
  if (last == nullptr || !IsMarked(last) || last->GetData().size() > kMaxMarkedStream)
    contents->AddItem(RegisterNew(NewMarkedStream()));

  for (int i = 0; i < contents->ItemCount(); ++i) {
    auto* stream = As<TPDFStream>(ResolveOnce(contents->ItemAt(i)));
    // A non-stream entry is replaced with a new empty stream so that FContentStreams lines up
    // position by position with /Contents.
    if (stream == nullptr) {
      stream = FStore->NewStream({});
      contents->ReplaceAt(i, RegisterNew(stream));
    }
    FContentStreams.push_back(stream);
  }

  FPainter->Precision = FStore->Precision();
  // Reset would otherwise write empty text through FCurrentStream, which still holds the previous
  // page's index, into one of this page's streams.
  FPainter->OnChange = nullptr;
  FPainter->Reset();
  FPainter->OnChange = [this] { PainterWriteBack(); };
  FPainter->LoadText(FContentStreams.back()->DecodeFilters());
  // FCurrentStream is 1-based and points at the last, marked stream.
  FCurrentStream = static_cast<std::int32_t>(FContentStreams.size());
  FReady = true;
}

// Uses the page's own /Resources, else the one on the nearest /Pages parent found by walking again
// to the current page, else a new empty dictionary set on the page. A value that does not resolve
// to a dictionary is replaced by a fresh dictionary on the page, even when it came from the
// parent.
TPDFDictionary* TPDFPageTree::GetPageResources() {
  if (FPage == nullptr) return nullptr;
  TPDFObject* resources = FPage->GetItem("Resources", false);
  if (resources == nullptr) {
    FindPage(FCurrentPage);
    if (FParent != nullptr) resources = FParent->GetItem("Resources", false);
  }
  if (resources == nullptr) {
    resources = FStore->NewDictionary();
    FPage->SetItem("Resources", resources);
  }
  resources = ResolveOnce(resources);
  if (As<TPDFDictionary>(resources) == nullptr) {
    resources = FStore->NewDictionary();
    FPage->RemoveKey("Resources");
    FPage->SetItem("Resources", resources);
  }
  return As<TPDFDictionary>(resources);
}

// /Font is normalised the same way. An entry under ResourceName is kept when it is not a reference
// or refers to the same number and generation; a reference to another object is replaced.
void TPDFPageTree::AddFontToPage(const TPDFFont& font) {
  TPDFDictionary* resources = GetPageResources();
  if (resources == nullptr || font.Reference == nullptr) return;
  TPDFObject* fonts = resources->GetItem("Font", false);
  if (fonts == nullptr) {
    fonts = FStore->NewDictionary();
    resources->SetItem("Font", fonts);
  }
  fonts = ResolveOnce(fonts);
  if (As<TPDFDictionary>(fonts) == nullptr) {
    fonts = FStore->NewDictionary();
    resources->RemoveKey("Font");
    resources->SetItem("Font", fonts);
  }
  auto* fontDict = As<TPDFDictionary>(fonts);
  TPDFObject* entry = fontDict->GetItem(font.ResourceName, false);
  if (entry == nullptr) {
    fontDict->SetItem(font.ResourceName, font.Reference);
  } else if (auto* reference = As<TPDFIndRef>(entry);
             reference != nullptr && (reference->RefNumber() != font.Reference->RefNumber() ||
                                      reference->RefGeneration() != font.Reference->RefGeneration())) {
    fontDict->RemoveKey(font.ResourceName);
    fontDict->SetItem(font.ResourceName, font.Reference);
  }
}

void TPDFPageTree::PainterWriteBack() {
  // An index outside the content streams, such as 0 before any page is loaded, writes nothing.
  if (FCurrentStream >= 1 && FCurrentStream <= static_cast<std::int32_t>(FContentStreams.size()))
    FContentStreams[static_cast<std::size_t>(FCurrentStream - 1)]->SetContent(FPainter->GetText(), false);
}

void TPDFPageTree::NotifyPageObject() {
  // Reports the number and generation of the last reference visited by a page walk.
  if (DecryptNotification) DecryptNotification(FLastNumber, FLastGeneration);
}

void TPDFPageTree::SetPageWalkLookup(TPageWalkLookup lookup, TPDFDocument* document) {
  FPageWalkLookup = std::move(lookup);
  FPageWalkDocument = document;
}

}  // namespace pdfreader
