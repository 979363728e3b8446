// A whole load from memory through the API object, as the editor's import does it, then the
// page count and a page selection.

#include "pdfreader/pdf_reader_api.h"

#include <cstddef>
#include <cstdint>
#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pdfreader;
  // The product's own limits: what holds here holds for the editor.
  TiSEDRovudODE reader;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  reader.LoadFromStream(in);
  const std::int32_t pages = reader.PageCount();
  reader.SelectPage(2);
  reader.SelectPage(pages);
  TPDFDocument* document = reader.SelectedDocument();
  // Every object of the table, as a later reader of the whole file would fetch them.
  for (std::size_t i = 0; i < document->ObjectTable.size() && i < 5000; ++i) {
    if (TPDFObject* object = document->ObjectTable[i]->GetIndObject()) (void)object->ToText();
  }
  // Objects in object streams are found by number.
  for (std::int32_t number = 0; number < 5000; ++number) {
    if (TPDFIndObj* entry = document->FindIndObj(number, 0)) {
      if (TPDFObject* object = entry->GetIndObject()) (void)object->ToText();
    }
  }
  return 0;
}
