// ParseText on any bytes, and the text writer on whatever it made.

#include "pdfreader/pdf_structure.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pdfreader;
  TPDFStructure store;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (TPDFObject* object = store.ParseText(text)) {
    const std::string written = object->ToText();
    // Reading the written text again must not fail either.
    if (TPDFObject* again = store.ParseText(written)) (void)again->ToText();
  }
  (void)store.HexTextToBytes(text);
  (void)store.UnescapeLiteral(text);
  return 0;
}
