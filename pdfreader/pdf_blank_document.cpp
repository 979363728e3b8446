// The blank one-page document and the Info dictionary.

#include "pdfreader/pdf_document.h"

#include "pdfreader/pdf_extra.h"
#include "pdfreader/pdf_md5.h"

namespace pdfreader {
namespace {

// Text strings are PDFDocEncoding (ASCII passes unchanged) or UTF-16BE with a byte-order mark;
// the program's texts are UTF-8, so anything beyond ASCII is written as UTF-16BE.
std::string PdfTextString(const std::string& value) {
  // Text that already starts with the UTF-16BE byte-order mark is returned unchanged.
  if (value.size() >= 2 && static_cast<unsigned char>(value[0]) == 0xFE && static_cast<unsigned char>(value[1]) == 0xFF)
    return value;
  bool ascii = true;
  for (unsigned char c : value) ascii = ascii && c < 0x80;
  if (ascii) return value;
  std::string out = "\xFE\xFF";
  auto put16 = [&out](std::uint32_t unit) {
    out += static_cast<char>(unit >> 8);
    out += static_cast<char>(unit & 0xFF);
  };
  for (std::size_t i = 0; i < value.size();) {
    const auto c = static_cast<unsigned char>(value[i]);
    // The UTF-8 lead byte gives the count of continuation bytes and its own payload bits: 0xE2
    // gives 2 bytes and keeps its low 4 bits.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    std::uint32_t code = extra == 3 ? c & 0x07u : extra == 2 ? c & 0x0Fu : extra == 1 ? c & 0x1Fu : c;
    // A continuation byte with no lead before it becomes U+FFFD.
    if (c >= 0x80 && extra == 0) code = 0xFFFD;  // a stray continuation byte
    ++i;
    // A sequence cut short at the end of the text uses only the bytes that are there.
    for (; extra > 0 && i < value.size(); --extra, ++i)
      code = (code << 6) | (static_cast<unsigned char>(value[i]) & 0x3Fu);
    // Code points past the basic plane become a surrogate pair: U+1F600 minus 0x10000 is 0xF600,
    // written as D83D DE00.
    if (code >= 0x10000) {
      code -= 0x10000;
      put16(0xD800 + (code >> 10));
      put16(0xDC00 + (code & 0x3FF));
    } else {
      put16(code);
    }
  }
  return out;
}

}  // namespace

// Empties the document and builds one Letter-size page under a Pages node, a Catalog and an empty
// Info. The trailer gets Root, Info and ID, and a page tree is then built over the new Pages node.
bool TPDFDocument::CreateBlankDocument() {
  ResetDocument();
  PDFVersion = "1.4";
  TPDFDictionary* info = Store->NewDictionary();
  TPDFDictionary* catalog = Store->NewDictionary();
  TPDFDictionary* root = Store->NewDictionary();
  TPDFDictionary* page = Store->NewDictionary();
  TPDFDictionary* resources = Store->NewDictionary();
  // Turns a table entry into an indirect reference with its number and generation.
  auto reference = [this](const TPDFIndObj* entry) { return Store->NewIndRef(entry->ObjectNumber, entry->Generation); };

  // The Pages node is numbered first so the page's Parent can point at it.
  const TPDFIndObj* rootEntry = AddIndObj(root);
  page->SetItem("Type", Store->NewName("Page"));
  page->SetItem("Parent", reference(rootEntry));
  // 612 by 792 points is 8.5 by 11 inches at 72 points per inch.
  page->SetItem("MediaBox", Store->NewIntegerArray({0, 0, 612, 792}));
  page->SetItem("CropBox", Store->NewIntegerArray({0, 0, 612, 792}));
  page->SetItem("Resources", resources);
  resources->SetItem("ProcSet",
                     Store->NewArrayOf({Store->NewName("PDF"), Store->NewName("Text"), Store->NewName("ImageB"),
                                        Store->NewName("ImageC"), Store->NewName("ImageI")}));

  root->SetItem("Type", Store->NewName("Pages"));
  root->SetItem("Count", Store->NewNumeric(1));
  const TPDFIndObj* pageEntry = AddIndObj(page);
  root->SetItem("Kids", Store->NewArrayOf({reference(pageEntry)}));
  catalog->SetItem("Type", Store->NewName("Catalog"));
  catalog->SetItem("Pages", reference(rootEntry));

  // Both ID slots hold the same string: the MD5 digest of NowDayCountText, written in hexadecimal.
  TPDFString* id = Store->NewString(MD5ToBytes(MD5String(NowDayCountText())), TPDFString::Hexadecimal);
  TPDFArray* ids = Store->NewArrayOf({id, id});
  Trailer->SetItem("Root", reference(AddIndObj(catalog)));
  Trailer->SetItem("Info", reference(AddIndObj(info)));
  Trailer->SetItem("ID", ids);

  // The old tree is dropped before the new one is built over the Pages dictionary.
  PageTree.reset();
  PageTree = std::make_unique<TPDFPageTree>(GetPagesDict(), &Images);
  PageTree->DecryptNotification = [this](std::int32_t number, std::int32_t generation) {
    DecryptReferenced(number, generation);
  };
  PageTree->SetCurrentPage(1);
  return true;
}

TPDFDictionary* TPDFDocument::GetInfoDict() {
  // A missing trailer is made here, so the Info entry can always be set.
  if (Trailer == nullptr) Trailer = Store->NewDictionary();
  if (auto* info = As<TPDFDictionary>(Trailer->GetItem("Info", true))) return info;
  TPDFDictionary* info = Store->NewDictionary();
  // A missing or non-dictionary Info is replaced by a new indirect dictionary.
  const TPDFIndObj* entry = AddIndObj(info);
  Trailer->SetItem("Info", Store->NewIndRef(entry->ObjectNumber, entry->Generation));
  return info;
}

void TPDFDocument::SetInfoEntry(const std::string& key, const std::string& value) {
  // Nothing changes while EncryptionState is not 0.
  if (EncryptionState() != 0) return;
  const std::string text = PdfTextString(value);
  TPDFDictionary* info = GetInfoDict();
  // An empty value removes the key instead of storing an empty string.
  if (value.empty()) {
    info->RemoveKey(key);
    return;
  }
  TPDFObject* current = info->GetItem(key, true);
  // An existing stream under the key has its content emptied and is then replaced by a literal
  // string.
  if (auto* stream = As<TPDFStream>(current)) {
    stream->SetContent({}, false);
    info->SetItem(key, Store->NewString(text, TPDFString::Literal));
  } else if (auto* string = As<TPDFString>(current)) {
    // An existing string object is changed in place, so references to it see the new text.
    string->SetString(text);
  } else {
    info->SetItem(key, Store->NewString(text, TPDFString::Literal));
  }
}

}  // namespace pdfreader
