// The PDF text writer of the object classes.

#include "pdfreader/pdf_objects.h"

#include "pdfreader/pdf_extra.h"
#include "pdfreader/pdf_structure.h"

#include <string_view>

namespace pdfreader {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr std::size_t kArrayLineLength = 80;

// Each byte becomes two uppercase hex digits, high nibble first, so 0x2F is written as "2F".
void AppendHex(std::string& out, unsigned char byte) {
  out += kHexDigits[byte >> 4];
  out += kHexDigits[byte & 15];
}

// Control bytes, space, bytes from DEL upward, '#' itself and the PDF delimiters cannot stand in a
// name as they are; for example, a space in a name is written as "#20".
bool NeedsNameEscape(unsigned char c) {
  return c <= 0x20 || c >= 0x7F || std::string_view("#%()/<>[]{}").find(static_cast<char>(c)) != std::string_view::npos;
}

bool EndsWithLF(const std::string& text) { return !text.empty() && text.back() == '\n'; }

}  // namespace

// The base writer ignores depth; dictionaries, arrays and streams override this method and pass
// the depth on to their items.
void TPDFObject::WriteText(std::string& out, int) const { out += ToText(); }

std::string TPDFObject::WrittenText() const {
  std::string out;
  WriteText(out, 0);
  return out;
}

// Returns true once it has written null, so the calling container stops without writing its
// contents.
bool TPDFObject::WriteNullPastDepth(std::string& out, int depth) const {
  // Past the nesting limit a container is written as null rather than walked further.
  if (depth < MaxDepth()) return false;
  out += "null";
  return true;
}

std::string TPDFName::ToText() const {
  std::string out = "/";
  for (char ch : FText) {
    const auto c = static_cast<unsigned char>(ch);
    if (NeedsNameEscape(c)) {
      out += '#';
      AppendHex(out, c);
    } else {
      out += ch;
    }
  }
  return out;
}

std::string TPDFNumeric::ToText() const {
  std::string text = RealToText(0, Owner()->Precision(), FValue);
  // Zeros are trimmed only when a decimal point is present, so "10" stays as it is, while "2.500"
  // becomes "2.5" and "3.000" becomes "3".
  if (text.find('.') != std::string::npos) {
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
  }
  return text;
}

std::string TPDFString::ToText() const {
  std::string out;
  // A form that is neither Literal nor Hexadecimal gives an empty result.
  if (FForm == Literal) {
    out += '(';
    for (char c : FValue) {
      switch (c) {
        case '\b':
          out += "\\b";
          break;
        case '\t':
          out += "\\t";
          break;
        case '\n':
          out += "\\n";
          break;
        case '\f':
          out += "\\f";
          break;
        case '\r':
          out += "\\r";
          break;
        case '(':
        case ')':
        case '\\':
          out += '\\';
          out += c;
          break;
        default:
          out += c;
      }
    }
    out += ')';
  } else if (FForm == Hexadecimal) {
    out += '<';
    // For example, the value "Hi" is written as <4869>.
    for (char c : FValue) AppendHex(out, static_cast<unsigned char>(c));
    out += '>';
  }
  return out;
}

std::string TPDFIndRef::ToText() const { return IntToText(FNumber) + " " + IntToText(FGeneration) + " R"; }

std::string TPDFDictionary::ToText() const { return WrittenText(); }

void TPDFDictionary::WriteText(std::string& out, int depth) const {
  if (WriteNullPastDepth(out, depth)) return;
  out += "<<\n";
  for (const Entry& entry : FEntries) {
    const std::size_t entryStart = out.size();
    // If writing the key or value throws, the output is cut back to where the entry began and a
    // marker line takes its place, so the other entries are still written.
    try {
      entry.Key->WriteText(out, depth + 1);
      out += ' ';
      entry.Value->WriteText(out, depth + 1);
      // A nested dictionary already ends with a newline, so a second one is not added.
      if (!EndsWithLF(out)) out += '\n';
    } catch (const std::exception&) {
      out.resize(entryStart);
      out += "% bug \n";
    }
  }
  out += ">>\n";
}

std::string TPDFArray::ToText() const { return WrittenText(); }

void TPDFArray::WriteText(std::string& out, int depth) const {
  if (WriteNullPastDepth(out, depth)) return;
  std::size_t lineStart = out.size();
  out += "[ ";
  for (const TPDFObject* item : FItems) {
    item->WriteText(out, depth + 1);
    if (!EndsWithLF(out)) out += ' ';
    // The break comes only after a whole item has been written, so a line can run past 80
    // characters by the length of its last item.
    if (out.size() - lineStart > kArrayLineLength) {
      out += '\n';
      lineStart = out.size();
    }
  }
  out += ']';
}

std::string TPDFStream::ToText() const { return WrittenText(); }

void TPDFStream::WriteText(std::string& out, int depth) const {
  if (WriteNullPastDepth(out, depth)) return;
  // The dictionary is written at the stream's own depth, and its closing ">>\n" puts "stream" at
  // the start of a line.
  FDictionary->WriteText(out, depth);
  out += "stream\n";
  out += FData;
  out += "\nendstream";
}

}  // namespace pdfreader
