#pragma once

// A document's view of its pages: the page count (/Count of the root), finding a page by number
// through /Kids, and selecting a current page ready for drawing.

#include "pdfreader/pdf_structure.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace pdfreader {

class TPDFDocument;

// The content writer of the current page. The reader only loads its text; drawing lives
// elsewhere.
class TPDFPainter {
 public:
  void Reset();
  void LoadText(std::string text);
  std::string GetText() const;

  int Precision = 4;
  std::function<void()> OnChange;

 private:
  std::string FText;
};

// The annotation list of the current page.
class TPDFAnnots {
 public:
  void SetArray(TPDFArray* array) { FArray = array; }
  void Clear() { FArray = nullptr; }
  TPDFArray* Array() const { return FArray; }

 private:
  TPDFArray* FArray = nullptr;
};

class TPDFFont {
 public:
  std::string ResourceName;
  TPDFIndRef* Reference = nullptr;
};

// Images a document hands to its page trees; the reading road never fills it.
class TPDFImage {};
using TPDFImageList = std::vector<std::unique_ptr<TPDFImage>>;
using TPDFFontList = std::vector<std::unique_ptr<TPDFFont>>;

class TPDFPageTree {
 public:
  using TDecryptNotification = std::function<void(std::int32_t, std::int32_t)>;
  using TPageWalkLookup = std::function<TPDFObject*(TPDFIndRef*)>;

  // believable: whether a root /Count can be true (the file holds that many objects); one that
  // cannot is replaced by the number of pages the tree really reaches. None: every count is.
  using TBelievable = std::function<bool(std::int64_t)>;
  TPDFPageTree(TPDFDictionary* root, TPDFImageList* images, TBelievable believable = {});
  ~TPDFPageTree();
  TPDFPageTree(const TPDFPageTree&) = delete;
  TPDFPageTree& operator=(const TPDFPageTree&) = delete;

  std::int32_t PageTreeCount();
  TPDFDictionary* FindPage(std::int32_t n);
  void SetCurrentPage(std::int32_t n);
  TPDFDictionary* GetPageResources();
  void AddFontToPage(const TPDFFont& font);
  void PainterWriteBack();
  void NotifyPageObject();
  void SetPageWalkLookup(TPageWalkLookup lookup, TPDFDocument* document);

  TDecryptNotification DecryptNotification;

  std::int32_t CurrentPage() const { return FCurrentPage; }
  TPDFDictionary* Page() const { return FPage; }
  TPDFDictionary* Root() const { return FRoot; }
  TPDFDictionary* Parent() const { return FParent; }
  bool Ready() const { return FReady; }
  const std::vector<TPDFStream*>& ContentStreams() const { return FContentStreams; }
  const TPDFPainter& Painter() const { return *FPainter; }
  const TPDFAnnots& Annotations() const { return *FAnnots; }
  std::int32_t LastObjectNumber() const { return FLastNumber; }
  std::int32_t LastGeneration() const { return FLastGeneration; }

 private:
  TPDFDictionary* FindPageInKids(TPDFArray* kids, std::int32_t n);
  std::int32_t CountLeaves();
  TPDFStream* NewMarkedStream();
  TPDFIndRef* RegisterNew(TPDFObject* object);

  std::int32_t FLastNumber = 0;
  std::int32_t FLastGeneration = 0;
  TPDFIndRef* FLastReference = nullptr;
  TPDFArray* FLastKids = nullptr;
  std::int32_t FCurrentStream = 0;
  TPDFStructure* FStore = nullptr;
  TPDFDictionary* FRoot = nullptr;
  std::int32_t FCurrentPage = 0;
  TPDFDictionary* FParent = nullptr;
  TPDFDictionary* FPage = nullptr;
  std::vector<TPDFStream*> FContentStreams;
  std::unique_ptr<TPDFPainter> FPainter;
  bool FReady = false;
  TPDFImageList* FImages = nullptr;
  std::unique_ptr<TPDFAnnots> FAnnots;
  // Looked-up pages by number; kept sparse, so a huge /Count costs nothing until pages are found.
  std::unordered_map<std::int32_t, TPDFDictionary*> FPageCache;
  TBelievable FBelievable;
  std::int64_t FUnbelievedCount = -1;  // the /Count whose leaves were counted
  std::int32_t FLeafCount = 0;
  TPageWalkLookup FPageWalkLookup;
  TPDFDocument* FPageWalkDocument = nullptr;
};

}  // namespace pdfreader
