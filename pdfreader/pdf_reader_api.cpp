#include "pdfreader/pdf_reader_api.h"

#include "pdfreader/pdf_extra.h"

#include <algorithm>
#include <new>

namespace pdfreader {
namespace {
constexpr const char* kMakerText = "leafcast PDF reader";

std::int32_t LoadErrorOf(TPDFReadFailure failure) {
  switch (failure) {
    case TPDFReadFailure::NotPdf:
      return pdfLoadNotPdf;
    case TPDFReadFailure::TooLarge:
      return pdfLoadTooLarge;
    case TPDFReadFailure::Stopped:
      return pdfLoadStopped;
    default:
      return pdfLoadDamaged;
  }
}

// Runs a load, turning whatever it raises into 0 and the error code of its kind.
template <class Load>
std::int32_t Guarded(std::int32_t& errorCode, Load load) {
  try {
    return load();
  } catch (const EPDFStopped&) {
    errorCode = pdfLoadStopped;
  } catch (const std::bad_alloc&) {
    errorCode = pdfLoadTooLarge;
  } catch (const std::exception&) {
    errorCode = pdfLoadDamaged;
  }
  return 0;
}
}  // namespace

TiSEDRovudODE::TiSEDRovudODE(const TPDFLimits& limits) : FLimits(limits) {
  auto blank = std::make_unique<TPDFDocument>(FLimits);
  blank->CreateBlankDocument();
  blank->SetInfoEntry("Producer", kMakerText);
  blank->SetInfoEntry("Creator", kMakerText);
  blank->SetInfoEntry("CreationDate", NowToPDFText());
  blank->SetInfoEntry("ModDate", NowToPDFText());
  TPDFDocument* document = blank.get();
  FDocuments.push_back(std::move(blank));
  SelectDocument(document);
  SelectPage(1);
}

TiSEDRovudODE::~TiSEDRovudODE() = default;

std::int32_t TiSEDRovudODE::LoadFromFile(const std::filesystem::path& path) {
  return Guarded(FLastErrorCode, [this, &path] {
    TPDFFileInput input(path);
    if (!input.IsOpen()) {
      FLastErrorCode = pdfLoadNoFile;
      return 0;
    }
    return LoadFromInput(input);
  });
}

std::int32_t TiSEDRovudODE::LoadFromStream(std::istream& stream) {
  return Guarded(FLastErrorCode, [this, &stream] {
    TPDFStdInput input(stream);
    return LoadFromInput(input);
  });
}

std::int32_t TiSEDRovudODE::LoadFromInput(TPDFInput& input) {
  FLastErrorCode = 0;
  auto document = std::make_unique<TPDFDocument>(FLimits, FStop);
  if (!document->ReadDocument(input)) {
    FLastErrorCode = LoadErrorOf(document->ReadFailure);
    return 0;
  }
  // A document the empty password does not open cannot be shown, whatever its page tree says.
  // One encrypted by a method this reader does not know is refused only when nothing of its
  // pages can be read: its page tree is often plain, and the renderer may still open it.
  const int encryption = document->EncryptionState();
  if ((encryption == 1 && document->AcceptedPassword.empty()) || document->NewerHandlerNeedsPassword()) {
    FLastErrorCode = pdfLoadPasswordNeeded;
    return 0;
  }
  if (encryption == 2 && document->PageTree->PageTreeCount() == 0) {
    FLastErrorCode = pdfLoadUnsupportedEncryption;
    return 0;
  }
  // A cross reference that lists more entries than its own /Size is damaged: when no page can
  // be found, that is the reason, not a document without pages.
  if (document->XRefListedPastSize && document->PageTree->PageTreeCount() == 0) {
    FLastErrorCode = pdfLoadDamaged;
    return 0;
  }
  TPDFDocument* loaded = document.get();
  FDocuments.push_back(std::move(document));
  SelectDocument(loaded);
  return 1;
}

std::int32_t TiSEDRovudODE::PageCount() { return FSelected->PageTree->PageTreeCount(); }

std::int32_t TiSEDRovudODE::SelectDocument(TPDFDocument* document) {
  const auto it = std::find_if(FDocuments.begin(), FDocuments.end(),
                               [document](const auto& owned) { return owned.get() == document; });
  if (it == FDocuments.end()) return 0;
  FSelected = document;
  FSelectedImage = document->Images.empty() ? nullptr : document->Images.front().get();
  FSelectedFont = document->Fonts.empty() ? nullptr : document->Fonts.front().get();
  return 1;
}

std::int32_t TiSEDRovudODE::SelectPage(std::int32_t n) {
  // A page whose content cannot be decoded is not selected; the error stays inside.
  try {
    if (FSelected->EncryptionState() == 1) FSelected->PageTree->NotifyPageObject();
    FSelected->PageTree->SetCurrentPage(n);
    return FSelected->PageTree->CurrentPage() == n ? 1 : 0;
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace pdfreader
