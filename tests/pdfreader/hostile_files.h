#pragma once

// Small generators of hostile PDF files: each costs a naive reader gigabytes or minutes from a
// file of a few kilobytes to a few megabytes. Shared by the reader's tests and its benchmark.

#include "pdfreader/pdf_limits.h"

#include <zlib.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace pdfreader::hostile {

// Deflate of prefix, then `unit` repeated to `total` bytes, then suffix, made chunk by chunk so
// that the repeated part is never held whole.
inline std::string DeflateRepeated(const std::string& unit, std::uint64_t total, const std::string& prefix = {},
                                   const std::string& suffix = {}) {
  std::string chunk;
  while (chunk.size() < (1u << 20)) chunk += unit;
  z_stream zs{};
  deflateInit(&zs, Z_BEST_SPEED);
  std::string out;
  char buffer[1 << 16];
  auto feed = [&](const char* data, std::size_t n, int flush) {
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    zs.avail_in = static_cast<uInt>(n);
    do {
      zs.next_out = reinterpret_cast<Bytef*>(buffer);
      zs.avail_out = sizeof buffer;
      deflate(&zs, flush);
      out.append(buffer, sizeof buffer - zs.avail_out);
    } while (zs.avail_out == 0);
  };
  feed(prefix.data(), prefix.size(), Z_NO_FLUSH);
  for (std::uint64_t left = total; left > 0;) {
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(left, chunk.size()));
    feed(chunk.data(), n, Z_NO_FLUSH);
    left -= n;
  }
  feed(suffix.data(), suffix.size(), Z_FINISH);
  deflateEnd(&zs);
  return out;
}

inline std::string Stream(int number, const std::string& dict, const std::string& data) {
  return std::to_string(number) + " 0 obj\n<< " + dict + " /Length " + std::to_string(data.size()) + " >>\nstream\n" +
         data + "\nendstream\nendobj\n";
}

// Objects written in order, then a classic table over them and the trailer.
inline std::string WithTable(const std::vector<std::pair<int, std::string>>& objects, const std::string& trailer) {
  std::string out = "%PDF-1.5\n";
  std::vector<std::pair<int, std::size_t>> offsets;
  int size = 1;
  for (const auto& [number, text] : objects) {
    offsets.emplace_back(number, out.size());
    out += text;
    size = std::max(size, number + 1);
  }
  const std::size_t xref = out.size();
  out += "xref\n0 1\n0000000000 65535 f \n";
  for (const auto& [number, offset] : offsets) {
    char line[48];
    std::snprintf(line, sizeof line, "%d 1\n%010zu 00000 n \n", number, offset);
    out += line;
  }
  out += "trailer\n<< /Size " + std::to_string(size) + " " + trailer + " >>\nstartxref\n" + std::to_string(xref) +
         "\n%%EOF\n";
  return out;
}

// Objects written in order, then a cross-reference stream (/W [1 4 2]) that also names the
// compressed objects (number -> container, index).
inline std::string WithXRefStream(const std::vector<std::pair<int, std::string>>& objects,
                                  const std::map<int, std::pair<int, int>>& compressed, const std::string& trailer) {
  std::string out = "%PDF-1.5\n";
  std::map<int, std::size_t> offsets;
  int size = 1;
  for (const auto& [number, text] : objects) {
    offsets[number] = out.size();
    out += text;
    size = std::max(size, number + 1);
  }
  for (const auto& entry : compressed) size = std::max(size, entry.first + 1);
  const int self = size++;
  offsets[self] = out.size();
  std::string data;
  auto field = [&data](unsigned long value, int width) {
    for (int i = width - 1; i >= 0; --i) data += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  for (int n = 0; n < size; ++n) {
    if (const auto it = offsets.find(n); it != offsets.end()) {
      field(1, 1), field(it->second, 4), field(0, 2);
    } else if (const auto c = compressed.find(n); c != compressed.end()) {
      field(2, 1), field(static_cast<unsigned long>(c->second.first), 4),
          field(static_cast<unsigned long>(c->second.second), 2);
    } else {
      field(0, 1), field(0, 4), field(0, 2);
    }
  }
  const std::size_t xref = offsets[self];
  return out + Stream(self, "/Type /XRef /Size " + std::to_string(size) + " /W [1 4 2] " + trailer, data) +
         "startxref\n" + std::to_string(xref) + "\n%%EOF\n";
}

inline std::string Plain(int number, const std::string& body) {
  return std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
}

inline std::string OnePageTree(const std::string& page = "<< /Type /Page /Parent 2 0 R >>") {
  return Plain(1, "<< /Type /Catalog /Pages 2 0 R >>") + Plain(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>") +
         Plain(3, page);
}

// Decoded sizes just under what one decoding step may give at the product's limits, so that
// every step succeeds and its output must be carried.
inline constexpr std::uint64_t kNearCap = TPDFLimits{}.MaxDecodedSize - (1u << 20);

struct THostileFile {
  const char* Name;
  std::function<std::string()> Make;
};

// A cross-reference stream of one-byte entries: every decoded byte is an entry. padding: bytes
// of comment before it, so that the file may hold many objects.
inline std::string XRefStreamEntries(char type, std::size_t padding = 0) {
  std::string head = "%PDF-1.5\n" + OnePageTree();
  for (std::size_t n = 0; n < padding; n += 64) head += "%" + std::string(62, '.') + "\n";
  const std::string data = DeflateRepeated(std::string(1, type), kNearCap);
  const std::size_t xref = head.size();
  return head + Stream(4, "/Type /XRef /Size 2147483647 /W [1 0 0] /Root 1 0 R /Filter /FlateDecode", data) +
         "startxref\n" + std::to_string(xref) + "\n%%EOF\n";
}

// The catalog, page tree, page and its contents each in their own object stream of 60 MB, the
// padding after each object inflated all the same. mended: the page's contents are a plain
// object whose entry misses it, found only after three of the streams were decoded, so the
// load starts again with the table mended and decodes them again.
inline std::string ObjectStreamsHeld(bool mended) {
  const char* bodies[] = {
      "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      mended ? "<< /Type /Page /Parent 2 0 R /Contents 20 0 R >>" : "<< /Type /Page /Parent 2 0 R /Contents 4 0 R >>",
      "(content is not a stream)"};
  std::vector<std::pair<int, std::string>> objects;
  std::map<int, std::pair<int, int>> compressed;
  for (int i = 0; i < 4; ++i) {
    const std::string header = std::to_string(i + 1) + " 0 ";
    objects.push_back(
        {10 + i, Stream(10 + i, "/Type /ObjStm /N 1 /First " + std::to_string(header.size()) + " /Filter /FlateDecode",
                        DeflateRepeated(" ", kNearCap, header + bodies[i] + "\n"))});
    compressed[i + 1] = {10 + i, 0};
  }
  if (mended) objects.push_back({20, Plain(20, "(contents)")});
  std::string file = WithXRefStream(objects, compressed, "/Root 1 0 R");
  if (mended) file.replace(file.rfind("20 0 obj"), 8, "21 0 obj");
  return file;
}

// A page whose /MediaBox is an array of `unit` repeated a tenth more times than one store may
// hold objects: the parse runs up to the product's object limit and stops there.
inline std::string PastTheObjectLimit(const std::string& unit) {
  const std::uint64_t items = TPDFLimits{}.MaxObjects + TPDFLimits{}.MaxObjects / 10;
  std::string array = "[";
  array.reserve(items * unit.size() + 2);
  for (std::uint64_t i = 0; i < items; ++i) array += unit;
  array += "]";
  return WithTable({{1, Plain(1, "<< /Type /Catalog /Pages 2 0 R >>")},
                    {2, Plain(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")},
                    {3, Plain(3, "<< /Type /Page /Parent 2 0 R /MediaBox " + array + " >>")}},
                   "/Root 1 0 R");
}

// No usable cross reference, and a definition with a "stream" keyword that is never ended,
// repeated to about `size` bytes: the file is read for its definitions, past every stream.
inline std::string UnendedStreams(std::size_t size) {
  std::string out = "%PDF-1.4\n" + OnePageTree();
  out.reserve(size + 64);
  while (out.size() < size) out += "4 0 obj stream\n";
  return out + "trailer\n<< /Root 1 0 R >>\nstartxref\n123\n%%EOF\n";
}

// One object stream of `members` objects, every other one starting at the start of a body of
// nearly one decoding step and ending at its end, so that each of those has the whole body as
// its text; the page tree names them all before its one page.
inline std::string SharedObjectStreamBody(int members) {
  const std::string object = "<< /Type /Annot >>";
  const std::uint64_t end = kNearCap + object.size();
  std::string header;
  std::string kids;
  std::map<int, std::pair<int, int>> compressed;
  for (int i = 0; i < members; ++i) {
    header += std::to_string(100 + i) + " " + (i % 2 == 0 ? "0" : std::to_string(end)) + " ";
    kids += std::to_string(100 + i) + " 0 R ";
    compressed[100 + i] = {10, i};
  }
  return WithXRefStream({{1, Plain(1, "<< /Type /Catalog /Pages 2 0 R >>")},
                         {2, Plain(2, "<< /Type /Pages /Kids [" + kids + "3 0 R] /Count 1 >>")},
                         {3, Plain(3, "<< /Type /Page /Parent 2 0 R >>")},
                         {10, Stream(10,
                                     "/Type /ObjStm /N " + std::to_string(members) + " /First " +
                                         std::to_string(header.size()) + " /Filter /FlateDecode",
                                     DeflateRepeated(" ", kNearCap, header, object))}},
                        compressed, "/Root 1 0 R");
}

// The library's own page contents through two Flate steps and a PNG predictor, every output
// just under one decoding step: the first step gives a deflate stream of stored blocks, the
// second the predictor's rows, the predictor the text.
inline std::string MarkedContentTwoSteps() {
  constexpr std::size_t kColumns = 4095;
  std::string rows;
  rows.reserve(kNearCap);
  while (rows.size() + kColumns + 1 <= kNearCap) {
    rows += '\0';
    rows.append(kColumns, ' ');
  }
  uLongf storedSize = compressBound(static_cast<uLong>(rows.size()));
  std::string stored(storedSize, '\0');
  compress2(reinterpret_cast<Bytef*>(stored.data()), &storedSize, reinterpret_cast<const Bytef*>(rows.data()),
            static_cast<uLong>(rows.size()), Z_NO_COMPRESSION);
  stored.resize(storedSize);
  std::string().swap(rows);
  return WithTable(
      {{1, Plain(1, "<< /Type /Catalog /Pages 2 0 R >>")},
       {2, Plain(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")},
       {3, Plain(3, "<< /Type /Page /Parent 2 0 R /Contents 4 0 R >>")},
       {4, Stream(4,
                  "/LC /QQAP /Filter [/FlateDecode /FlateDecode] /DecodeParms [null << /Predictor 12 /Columns " +
                      std::to_string(kColumns) + " >>]",
                  DeflateRepeated(stored, stored.size()))}},
      "/Root 1 0 R");
}

// An encrypted file whose /O string is 9.5 MB, and whose table entry for the page misses its
// definition, so that the load starts again with the table mended: the password tests run over
// the string in each attempt.
inline std::string LongOwnerString() {
  std::string file =
      WithTable({{1, Plain(1, "<< /Type /Catalog /Pages 2 0 R >>")},
                 {2, Plain(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")},
                 {3, Plain(3, "<< /Type /Page /Parent 2 0 R >>")},
                 {4, Plain(4, "<< /Filter /Standard /V 2 /R 3 /Length 128 /P -4 /U (" + std::string(32, 'u') +
                                  ") /O (" + std::string(9'500'000, 'o') + ") >>")}},
                "/Root 1 0 R /Encrypt 4 0 R /ID [(0123456789abcdef) (0123456789abcdef)]");
  const std::size_t page = file.find("3 0 obj");
  file.insert(page, "\n");
  return file;
}

inline std::vector<THostileFile> HostileFiles() {
  return {
      {"xref-stream-compressed-entries", [] { return XRefStreamEntries('\2'); }},
      {"xref-stream-plain-entries", [] { return XRefStreamEntries('\1'); }},
      {"xref-stream-entries-10mb", [] { return XRefStreamEntries('\2', 9u << 20); }},
      {"ascii85-zeros",
       [] {
         // A cross-reference stream of Flate, then ASCII85 of "z" only: each byte of the second
         // step's input is four bytes of output.
         const std::string head = "%PDF-1.5\n" + OnePageTree();
         const std::size_t xref = head.size();
         return head +
                Stream(4, "/Type /XRef /Size 5 /W [1 4 2] /Root 1 0 R /Filter [/FlateDecode /ASCII85Decode]",
                       DeflateRepeated("z", kNearCap, {}, "~>")) +
                "startxref\n" + std::to_string(xref) + "\n%%EOF\n";
       }},
      {"object-streams-held", [] { return ObjectStreamsHeld(false); }},
      {"object-streams-held-then-mended", [] { return ObjectStreamsHeld(true); }},
      {"object-stream-header-numbers",
       [] {
         // The catalog after a header of millions of number pairs.
         const std::uint64_t pairs = kNearCap / 4;
         const std::string pair = "1 0 ";
         const std::uint64_t first = pairs * pair.size();
         const std::string data = DeflateRepeated(pair, first, {}, "<< /Type /Catalog /Pages 2 0 R >>");
         return WithXRefStream({{10, Stream(10,
                                            "/Type /ObjStm /N " + std::to_string(pairs) + " /First " +
                                                std::to_string(first) + " /Filter /FlateDecode",
                                            data)},
                                {2, Plain(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")},
                                {3, Plain(3, "<< /Type /Page /Parent 2 0 R >>")}},
                               {{1, {10, 0}}}, "/Root 1 0 R");
       }},
      {"flat-array",
       [] {
         // An 8 MB array as the page's /MediaBox, with the stream keywords after it.
         std::string array = "[";
         while (array.size() < (8u << 20)) array += "0 1 2 3 4 5 6 7 8 9 ";
         array += "]";
         return WithTable({{1, Plain(1, "<< /Type /Catalog /Pages 2 0 R >>")},
                           {2, Plain(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")},
                           {3, Plain(3, "<< /Type /Page /Parent 2 0 R /MediaBox " + array + " >>\nstream\nendstream")}},
                          "/Root 1 0 R");
       }},
      {"unclosed-brackets",
       [] {
         return WithTable(
             {{1, Plain(1, "<< /Type /Catalog /Pages 2 0 R >>")},
              {2, Plain(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")},
              {3, Plain(3, "<< /Type /Page /Parent 2 0 R /MediaBox " + std::string(3u << 20, '[') + " >>")}},
             "/Root 1 0 R");
       }},
      {"many-updates",
       [] {
         // 20000 incremental updates, each naming the one before.
         std::string out = WithTable({{1, Plain(1, "<< /Type /Catalog /Pages 2 0 R >>")},
                                      {2, Plain(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")},
                                      {3, Plain(3, "<< /Type /Page /Parent 2 0 R >>")}},
                                     "/Root 1 0 R");
         const std::size_t tail = out.rfind("startxref\n");
         std::size_t prev = std::stoul(out.substr(tail + 10));
         out.resize(tail);
         for (int i = 0; i < 20000; ++i) {
           const std::size_t here = out.size();
           out += "xref\n0 1\n0000000000 65535 f \ntrailer\n<< /Size 4 /Root 1 0 R /Prev " + std::to_string(prev) +
                  " >>\n";
           prev = here;
         }
         return out + "startxref\n" + std::to_string(prev) + "\n%%EOF\n";
       }},
      // The costliest objects found at the object limit: names the store indexes, and
      // dictionaries.
      {"object-limit-names", [] { return PastTheObjectLimit("/Type "); }},
      {"object-limit-dictionaries", [] { return PastTheObjectLimit("<<>>"); }},
      {"unended-streams", [] { return UnendedStreams(9'700'000); }},
      {"object-stream-shared-body", [] { return SharedObjectStreamBody(20'000); }},
      {"marked-content-two-steps", MarkedContentTwoSteps},
      {"long-owner-string", LongOwnerString},
      {"huge-count",
       [] {
         return WithTable({{1, Plain(1, "<< /Type /Catalog /Pages 2 0 R >>")},
                           {2, Plain(2, "<< /Type /Pages /Kids [3 0 R] /Count 2147483647 >>")},
                           {3, Plain(3, "<< /Type /Page /Parent 2 0 R >>")}},
                          "/Root 1 0 R");
       }},
  };
}

}  // namespace pdfreader::hostile
