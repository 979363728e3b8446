#pragma once

// The PDF reader's API object and the only way into the reader: the editor's import creates
// one, calls LoadFromFile with the PDF path, reads PageCount and frees it. It starts with a
// blank one-page document selected, so PageCount answers 1 when no load has succeeded.

#include "pdfreader/pdf_document.h"

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <vector>

namespace pdfreader {

// Why the last LoadFromFile or LoadFromStream failed, as LastErrorCode gives it; 0 after a load
// that worked.
enum TPDFLoadError : std::int32_t {
  pdfLoadOk = 0,
  pdfLoadNoFile = 1,                 // missing, not a regular file, or unreadable
  pdfLoadNotPdf = 2,                 // no "%PDF-" header where a PDF has one
  pdfLoadDamaged = 3,                // a PDF whose structure cannot be read
  pdfLoadUnsupportedEncryption = 4,  // encrypted with a method the reader does not support
  pdfLoadPasswordNeeded = 5,         // encrypted, and the empty user password does not open it
  pdfLoadTooLarge = 6,               // beyond the reader's limits
  pdfLoadStopped = 7,                // the caller's stop test asked the reading to stop
};

class TiSEDRovudODE {
 public:
  explicit TiSEDRovudODE(const TPDFLimits& limits = {});
  ~TiSEDRovudODE();
  TiSEDRovudODE(const TiSEDRovudODE&) = delete;
  TiSEDRovudODE& operator=(const TiSEDRovudODE&) = delete;

  // 1 when the file was loaded and selected, 0 otherwise; never raises. Only regular files are
  // read. A file that another program is writing is read as it stands (there are no share modes
  // to keep writers out).
  std::int32_t LoadFromFile(const std::filesystem::path& path);
  std::int32_t LoadFromStream(std::istream& stream);
  // Asked now and then during each later load (on the loading thread); once it answers true the
  // load ends, failing with pdfLoadStopped, and the document selected before stays selected.
  void SetStopTest(TPDFStopTest stop) { FStop = std::move(stop); }
  std::int32_t PageCount();
  std::int32_t SelectDocument(TPDFDocument* document);
  std::int32_t SelectPage(std::int32_t n);

  TPDFDocument* SelectedDocument() const { return FSelected; }
  const std::vector<std::unique_ptr<TPDFDocument>>& Documents() const { return FDocuments; }
  std::int32_t LastErrorCode() const { return FLastErrorCode; }

 private:
  std::int32_t LoadFromInput(TPDFInput& input);

  TPDFLimits FLimits;
  TPDFStopTest FStop;
  std::vector<std::unique_ptr<TPDFDocument>> FDocuments;
  TPDFDocument* FSelected = nullptr;
  TPDFImage* FSelectedImage = nullptr;
  TPDFFont* FSelectedFont = nullptr;
  std::int32_t FLastErrorCode = 0;
};

}  // namespace pdfreader
