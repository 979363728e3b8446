/*
 * Builds small PDF files, each from the catalog, page tree, pages and content streams that
 * AddPages makes. The objects are numbered 1 for the catalog, 2 for the page tree, 3 to 2+count
 * for the pages and 3+count to 2+2·count for the contents. That leaves 3+2·count free for an
 * object stream or an encryption dictionary. ObjectStreamPdf packs the first objects into one
 * encoded stream, and SizeShortOfEntriesPdf rewrites that file's /Size. The other builders add the
 * objects plainly with an encryption dictionary.
 */
#include "tests/editor/import/uncounted_pdfs.h"

#include "pdfreader/pdf_flate.h"
#include "pdfreader/pdf_md5.h"
#include "pdfreader/pdf_password_padding.h"
#include "pdfreader/pdf_rc4.h"
#include "tests/pdfreader/test_support.h"

#include <algorithm>
#include <cstdio>

namespace pdfs = pdfreader::testing_support;

namespace {

// The page objects (catalog, page tree, pages) of the fills; their contents are added to pdf
// as plain streams after them.
std::vector<std::string> AddPages(pdfs::PdfBuilder& pdf, const std::vector<TFill>& fills) {
  const int count = static_cast<int>(fills.size());
  std::string kids;
  // With two fills this gives kids "3 0 R 4 0 R " and a /Count of 2, and their contents go to
  // objects 5 and 6.
  for (int i = 0; i < count; ++i) kids += std::to_string(3 + i) + " 0 R ";
  std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>",
                                      "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(count) + " >>"};
  for (int i = 0; i < count; ++i) {
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents " +
                      std::to_string(3 + count + i) + " 0 R >>");
    const TFill& fill = fills[static_cast<std::size_t>(i)];
    char content[96];
    // Each content stream sets the fill colour and fills a rectangle covering the whole 200 by 100
    // MediaBox.
    std::snprintf(content, sizeof content, "%.3f %.3f %.3f rg 0 0 200 100 re f", fill[0], fill[1], fill[2]);
    pdf.Add(3 + count + i, pdfs::StreamBody("", content));
  }
  return objects;
}

}  // namespace

// Each byte becomes two uppercase hex digits, high half first, so 'Z' (0x5A) gives "5A". The
// closing '>' marks the end of the data, and no opening '<' is written.
std::string AsciiHexEncoded(const std::string& data) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : data) {
    const auto byte = static_cast<unsigned char>(c);
    out += kDigits[byte >> 4];
    out += kDigits[byte & 15];
  }
  return out + ">";
}

std::string RunLengthEncoded(const std::string& data) {
  // Literal runs of up to 128 bytes, each after its length less one; 128 ends the data.
  std::string out;
  // 300 bytes give runs of 128, 128 and 44 behind length bytes 127, 127 and 43. Empty data gives
  // only the end byte.
  for (std::size_t at = 0; at < data.size(); at += 128) {
    const std::size_t run = std::min<std::size_t>(128, data.size() - at);
    out += static_cast<char>(run - 1);
    out += data.substr(at, run);
  }
  return out + static_cast<char>(128);
}

std::string FlateEncoded(const std::string& data) {
  return pdfreader::DeflateText(data, pdfreader::TCompressionLevel::Default);
}

std::string ObjectStreamPdf(const std::vector<TFill>& fills, const std::string& filters,
                            const std::function<std::string(const std::string&)>& encode) {
  pdfs::PdfBuilder pdf;
  const std::vector<std::string> objects = AddPages(pdf, fills);
  const int container = 3 + 2 * static_cast<int>(fills.size());
  // Object 1 + i is recorded in the cross-reference stream as entry i inside the container.
  for (int i = 0; i < static_cast<int>(objects.size()); ++i) pdf.AddCompressed(1 + i, container, i);
  // The object stream as written plain, then its data encoded.
  const std::string plain = pdfs::ObjectStreamBody(1, objects);
  // Skips the 7 characters of "stream\n" and stops before the last "\nendstream", leaving only the
  // stream data to encode.
  const std::size_t dataStart = plain.find("stream\n") + 7;
  const std::string data = plain.substr(dataStart, plain.rfind("\nendstream") - dataStart);
  // Keeps the dictionary text from its fourth character up to /Length, so the length of the plain
  // data is not carried over to the encoded one.
  const std::string dict = plain.substr(3, plain.find("/Length") - 3);
  pdf.Add(container, pdfs::StreamBody(dict + (filters.empty() ? "" : "/Filter " + filters), encode(data)));
  return pdf.BuildWithXRefStream("/Root 1 0 R");
}

std::string UnknownHandlerPdf(const std::vector<TFill>& fills) {
  pdfs::PdfBuilder pdf;
  const std::vector<std::string> objects = AddPages(pdf, fills);
  for (int i = 0; i < static_cast<int>(objects.size()); ++i) pdf.Add(1 + i, objects[static_cast<std::size_t>(i)]);
  const int encrypt = 3 + 2 * static_cast<int>(fills.size());
  pdf.Add(encrypt, "<< /Filter /Standard /V 99 /R 4 /Length 128 /P -4 /O <" + std::string(64, '1') + "> /U <" +
                       std::string(64, '2') + "> >>");
  const std::string id = "<00112233445566778899AABBCCDDEEFF>";
  return pdf.Build("/Root 1 0 R /Encrypt " + std::to_string(encrypt) + " 0 R /ID [" + id + " " + id + "]");
}

std::string SizeShortOfEntriesPdf(const std::vector<TFill>& fills) {
  std::string text = ObjectStreamPdf(fills, "", [](const std::string& data) { return data; });
  const std::size_t size = text.rfind("/Size ");
  // The number ends at the next space or slash. "/Size 10" becomes "/Size 2" plus one space, and a
  // one-digit size needs no padding.
  const std::size_t end = text.find_first_of(" /", size + 6);
  // The same length, so that every offset stays right.
  text.replace(size, end - size, "/Size 2" + std::string(end - size - 7, ' '));
  return text;
}

std::string FortyBitRevision3Pdf(const std::vector<TFill>& fills) {
  // The standard's algorithms for revision 3, with a key of n = 5 bytes.
  constexpr std::size_t n = 5;
  const std::string& padding = pdfreader::kPasswordPadding;
  const std::string id0 = "0123456789abcdef";
  const auto md5 = [](const std::string& bytes) { return pdfreader::MD5ToBytes(pdfreader::MD5String(bytes)); };
  // Twenty RC4 passes, where pass i uses the key with each byte XORed with i, so pass 0 uses the
  // key itself.
  const auto rounds = [](std::string key, std::string data) {
    for (int i = 0; i <= 19; ++i) {
      std::string k = key;
      for (char& c : k) c = static_cast<char>(c ^ i);
      data = pdfreader::RC4Crypt(k, data);
    }
    return data;
  };
  // O from an owner password, the user password being empty.
  std::string k = md5("owner" + padding.substr(0, 27));
  for (int i = 0; i < 50; ++i) k = md5(k.substr(0, n));
  const std::string o = rounds(k.substr(0, n), padding);
  // The document key, then U.
  const std::string p("\xfc\xff\xff\xff", 4);  // /P -4
  // The empty user password is the padding alone, followed by O, P and the first ID.
  k = md5(padding + o + p + id0);
  for (int i = 0; i < 50; ++i) k = md5(k.substr(0, n));
  const std::string key = k.substr(0, n);
  // The 16 encrypted bytes are filled out to 32 with zeros.
  const std::string u = rounds(key, md5(padding + id0)) + std::string(16, '\0');

  pdfs::PdfBuilder pdf;
  const std::vector<std::string> objects = AddPages(pdf, fills);
  for (int i = 0; i < static_cast<int>(objects.size()); ++i) pdf.Add(1 + i, objects[static_cast<std::size_t>(i)]);
  const int count = static_cast<int>(fills.size());
  for (int i = 0; i < count; ++i) {
    // Each content stream again, encrypted with its object's key.
    const int number = 3 + count + i;
    const TFill& fill = fills[static_cast<std::size_t>(i)];
    char content[96];
    std::snprintf(content, sizeof content, "%.3f %.3f %.3f rg 0 0 200 100 re f", fill[0], fill[1], fill[2]);
    // Hashes the document key, the low byte of the object number with two zero bytes, and two zero
    // bytes for generation 0, then keeps n + 5 = 10 bytes.
    const std::string objectKey =
        md5(key + std::string{static_cast<char>(number), 0, 0} + std::string(2, '\0')).substr(0, n + 5);
    pdf.Add(number, pdfs::StreamBody("", pdfreader::RC4Crypt(objectKey, content)));
  }
  // AsciiHexEncoded supplies the closing '>', so only '<' is added to make a PDF hex string.
  const auto hex = [](const std::string& bytes) { return "<" + AsciiHexEncoded(bytes); };
  const int encrypt = 3 + 2 * count;
  pdf.Add(encrypt, "<< /Filter /Standard /V 2 /R 3 /Length 40 /P -4 /O " + hex(o) + " /U " + hex(u) + " >>");
  return pdf.Build("/Root 1 0 R /Encrypt " + std::to_string(encrypt) + " 0 R /ID [" + hex(id0) + " " + hex(id0) + "]");
}
