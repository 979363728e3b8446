// The scanner behind TPDFStructure::ParseText: reads exactly one object from the start of a
// text, in one pass, and never raises for malformed input.

#include "pdfreader/pdf_structure.h"

#include "pdfreader/pdf_chars.h"
#include "pdfreader/pdf_extra.h"

#include <cmath>

namespace pdfreader {
namespace {

bool IsWhite(char c) { return IsPdfWhite(c); }
bool IsDelimiter(char c) { return IsPdfDelimiter(c); }

// Returns 0 to 15 for an ASCII hex digit of either case and -1 for anything else, which callers
// test before combining two digits.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Only ASCII letters change; every other byte passes through unchanged.
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Pairs of hexadecimal digits to bytes; an odd count gets a "0" appended.
std::string HexPairsToBytes(std::string digits) {
  // For example, "4A1" becomes "4A10" and yields the bytes 0x4A and 0x10.
  if (digits.size() % 2 != 0) digits += '0';
  std::string bytes;
  bytes.reserve(digits.size() / 2);
  for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
    const int high = HexValue(digits[i]);
    const int low = HexValue(digits[i + 1]);
    // A pair holding a non-hex digit still produces one byte, a zero, so the output is always half
    // the padded digit count.
    bytes += (high < 0 || low < 0) ? '\0' : static_cast<char>(high * 16 + low);
  }
  return bytes;
}

// The escapes of a literal string's content. Inside the scanner a bare CR becomes LF and a
// trailing backslash stays; UnescapeLiteral keeps a bare CR and drops a trailing backslash.
std::string DecodeLiteral(std::string_view content, bool inScanner) {
  std::string out;
  out.reserve(content.size());
  const std::size_t n = content.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char c = content[i];
    if (c == '\\') {
      // A backslash that is the last character has nothing to escape, and the loop ends here in
      // both modes.
      if (i + 1 >= n) {
        if (inScanner) out += c;
        break;
      }
      const char next = content[i + 1];
      // Up to three octal digits make one byte, masked to eight bits: "\101" gives 65, and "\777"
      // gives 511 & 0xFF = 255. A fourth digit is left as ordinary text.
      if (next >= '0' && next <= '7') {
        int value = 0;
        std::size_t j = i + 1;
        for (int k = 0; k < 3 && j < n && content[j] >= '0' && content[j] <= '7'; ++k, ++j)
          value = value * 8 + (content[j] - '0');
        out += static_cast<char>(value & 0xFF);
        // j is one past the last digit, and the loop's ++i lands on it.
        i = j - 1;
        continue;
      }
      ++i;
      switch (next) {
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        // A backslash before a line break joins the lines: the break is dropped, and a CR LF pair
        // counts as one break.
        case '\n':
          break;
        case '\r':
          if (i + 1 < n && content[i + 1] == '\n') ++i;
          break;
        default:
          out += next;  // "(", ")", "\" and any other character stand for themselves
      }
      continue;
    }
    // Outside escapes, the scanner turns CR and CR LF into a single LF.
    if (c == '\r' && inScanner) {
      out += '\n';
      if (i + 1 < n && content[i + 1] == '\n') ++i;
      continue;
    }
    out += c;
  }
  return out;
}

class TPDFScanner {
 public:
  TPDFScanner(TPDFStructure& store, std::string_view text) : FStore(store), FText(text) {}

  TPDFObject* ReadFirst() {
    // Empty text gives no object. Otherwise leading whitespace and comments are skipped and one
    // object is read at depth 0; whatever follows it is ignored.
    if (FText.empty()) return nullptr;
    Skip();
    return ReadObject(0);
  }

 private:
  std::size_t Remaining() const { return FText.size() - FPos; }
  // substr stops at the end of the text, so a word longer than what remains simply fails to match.
  bool At(std::string_view word) const { return FText.substr(FPos, word.size()) == word; }
  bool EndsWord(std::size_t length) const {
    // A keyword counts only when it is followed by the end, whitespace or a delimiter, so
    // "trueish" is not read as true; the length check comes first and keeps the index in range.
    return Remaining() == length || IsWhite(FText[FPos + length]) || IsDelimiter(FText[FPos + length]);
  }

  // Whitespace and comments before a token; the last character of the text is never skipped.
  void Skip() {
    while (FPos + 1 < FText.size()) {
      const char c = FText[FPos];
      if (IsWhite(c)) {
        ++FPos;
      } else if (c == '%') {
        while (FPos + 1 < FText.size() && FText[FPos] != '\r' && FText[FPos] != '\n') ++FPos;
        // A comment ends at CR, LF or CR LF, and the whole line break is consumed with it.
        if (FText[FPos] == '\r' && FPos + 1 < FText.size() && FText[FPos + 1] == '\n')
          FPos += 2;
        else
          ++FPos;
      } else {
        break;
      }
    }
  }

  TPDFObject* ReadObject(int depth) {
    // The end of the text or a full store yields nullptr, which callers treat as the end of a
    // container.
    if (FPos >= FText.size() || !FStore.HasRoom()) return nullptr;
    const char c = FText[FPos];
    // Nesting beyond MaxDepth returns nullptr instead of descending, which bounds the recursion of
    // ReadDictionary and ReadArray.
    if (At("<<") && Remaining() >= 4) return depth < FStore.Limits().MaxDepth ? ReadDictionary(depth + 1) : nullptr;
    if (c == '[' && Remaining() >= 2) return depth < FStore.Limits().MaxDepth ? ReadArray(depth + 1) : nullptr;
    if (At("true") && EndsWord(4)) {
      FPos += 4;
      return FStore.NewBoolean(true);
    }
    if (At("false") && EndsWord(5)) {
      FPos += 5;
      return FStore.NewBoolean(false);
    }
    if (At("null") && EndsWord(4)) {
      FPos += 4;
      return FStore.NewNull();
    }
    if (c == '-' || c == '.' || IsPdfDigit(c)) return ReadNumberOrReference();
    if (c == '(') return ReadLiteral();
    if (c == '<' && Remaining() >= 3) return ReadHex();
    if (c == '/') return ReadName();
    // Any other character, such as "]", ">" or the start of a bare word, yields nullptr, and that
    // closes arrays and dictionaries.
    return nullptr;
  }

  TPDFObject* ReadDictionary(int depth) {
    FPos += 2;
    TPDFDictionary* dict = FStore.NewDictionary();
    for (;;) {
      // passStart detects a pass that consumed nothing, which guards against looping forever on a
      // token no branch can read.
      const std::size_t passStart = FPos;
      Skip();
      TPDFObject* key = ReadObject(depth);
      if (auto* name = As<TPDFName>(key)) {
        Skip();
        // A name whose value cannot be read adds no entry, and the next pass starts wherever
        // reading stopped.
        if (TPDFObject* value = ReadObject(depth)) {
          dict->PutEntry(name, value);
          continue;
        }
      }
      if (FPos + 1 < FText.size() && FText[FPos] == '>') break;
      // A token that is neither an entry nor the closing ">" (a bare word, a stray "}", an
      // unterminated string) or the end of the text ends the dictionary with what it holds.
      if (FPos == passStart || FPos >= FText.size()) break;
    }
    // The closing ">>" is consumed only when both characters are present.
    if (FPos + 1 < FText.size() && FText[FPos] == '>' && FText[FPos + 1] == '>') FPos += 2;
    // EndPos is one past the scan position, capped at INT32_MAX.
    dict->EndPos = static_cast<std::int32_t>(std::min<std::size_t>(FPos + 1, INT32_MAX));
    return dict;
  }

  TPDFObject* ReadArray(int depth) {
    ++FPos;
    TPDFArray* array = FStore.NewArray();
    for (;;) {
      Skip();
      TPDFObject* item = ReadObject(depth);
      // A nullptr item ends the array with the items read so far; it comes from "]", an unreadable
      // token, the depth limit or a full store.
      if (item == nullptr) break;
      array->AddItem(item);
    }
    // The "]" is consumed only if it is there, so a truncated array is still returned.
    if (FPos < FText.size() && FText[FPos] == ']') ++FPos;
    return array;
  }

  // One number token: a sign, a point or a digit, then digits and at most one point.
  double ReadNumberToken(bool& hasDot) {
    const std::size_t start = FPos;
    hasDot = FText[FPos] == '.';
    ++FPos;
    while (FPos < FText.size()) {
      const char c = FText[FPos];
      if (IsPdfDigit(c)) {
        ++FPos;
      } else if (c == '.' && !hasDot) {
        hasDot = true;
        ++FPos;
      } else {
        break;
      }
    }
    std::string token(FText.substr(start, FPos - start));
    // A sign is taken only as the first character. For example, ".5" is read as "0.5", "3." as
    // "3.0", and "-.5" goes to TextToReal as it stands.
    if (token.front() == '.') token = "0" + token;
    if (token.back() == '.') token += '0';
    // A token without a point goes through ParseInt32Def, with 0 as its default.
    return hasDot ? TextToReal(token) : ParseInt32Def(token, 0);
  }

  TPDFObject* ReadNumberOrReference() {
    bool hasDot = false;
    const double first = ReadNumberToken(hasDot);
    // Only an integer can start a reference. "12 0 R" makes a reference to object 12 generation 0,
    // while "12 0 obj" or "12 5" rewinds to remembered and yields the number 12, leaving the rest
    // for the next read.
    if (!hasDot) {
      const std::size_t remembered = FPos;
      Skip();
      if (FPos < FText.size() && IsPdfDigit(FText[FPos])) {
        bool secondDot = false;
        const double second = ReadNumberToken(secondDot);
        Skip();
        if (FPos < FText.size() && FText[FPos] == 'R') {
          ++FPos;
          // Both numbers are truncated toward zero and narrowed with LowInt32.
          return FStore.NewIndRef(LowInt32(static_cast<std::int64_t>(std::trunc(first))),
                                  LowInt32(static_cast<std::int64_t>(std::trunc(second))));
        }
      }
      FPos = remembered;
    }
    return FStore.NewNumeric(first);
  }

  TPDFObject* ReadLiteral() {
    // The scan starts on the opening "(", so nesting becomes 1 at once and the string ends at the
    // ")" that balances it. Escaped parentheses and backslashes are stepped over.
    int nesting = 0;
    std::size_t i = FPos;
    const std::size_t n = FText.size();
    for (; i < n; ++i) {
      const char c = FText[i];
      if (c == '\\' && i + 2 < n && (FText[i + 1] == '(' || FText[i + 1] == ')' || FText[i + 1] == '\\')) {
        ++i;
      } else if (c == '(') {
        ++nesting;
      } else if (c == ')' && --nesting == 0) {
        break;
      }
    }
    // An unbalanced string yields nullptr and leaves FPos on the "(", so the enclosing container
    // stops there.
    if (i >= n) return nullptr;
    const std::string_view content = FText.substr(FPos + 1, i - FPos - 1);
    FPos = i + 1;
    return FStore.NewString(DecodeLiteral(content, true), TPDFString::Literal);
  }

  TPDFObject* ReadHex() {
    const std::size_t close = FText.find('>', FPos + 1);
    std::string_view content;
    if (close == std::string_view::npos) {
      // Without a closing ">", the text up to its last character is taken and the scan position
      // moves to the end.
      content = FText.substr(FPos + 1, FText.size() - FPos - 2);
      FPos = FText.size();
    } else {
      content = FText.substr(FPos + 1, close - FPos - 1);
      FPos = close + 1;
    }
    std::string digits;
    // Whitespace and other non-hex characters are dropped before pairing, so "<4 a>" gives the
    // single byte 0x4A.
    for (char c : content) {
      const char u = Upper(c);
      if (IsPdfDigit(u) || (u >= 'A' && u <= 'F')) digits += u;
    }
    return FStore.NewString(HexPairsToBytes(std::move(digits)), TPDFString::Hexadecimal);
  }

  TPDFObject* ReadName() {
    // A name runs to the next whitespace or delimiter, so a lone "/" gives an empty name.
    std::size_t end = FPos + 1;
    while (end < FText.size() && !IsWhite(FText[end]) && !IsDelimiter(FText[end])) ++end;
    const std::string_view raw = FText.substr(FPos + 1, end - FPos - 1);
    FPos = end;
    std::string text;
    text.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
      // A "#" with two hex digits becomes one byte, so "A#20B" becomes "A B". Any other "#" is
      // kept as it stands.
      if (raw[i] == '#' && i + 2 < raw.size() && HexValue(raw[i + 1]) >= 0 && HexValue(raw[i + 2]) >= 0) {
        text += static_cast<char>(HexValue(raw[i + 1]) * 16 + HexValue(raw[i + 2]));
        i += 2;
      } else {
        text += raw[i];
      }
    }
    return FStore.NewName(text);
  }

  TPDFStructure& FStore;
  std::string_view FText;
  // The current offset into FText; each read leaves it just past what it consumed.
  std::size_t FPos = 0;
};

}  // namespace

// Each call makes a fresh scanner, so parses share no position; the objects it reads are created
// in this structure.
TPDFObject* TPDFStructure::ParseText(std::string_view text) { return TPDFScanner(*this, text).ReadFirst(); }

std::string TPDFStructure::HexTextToBytes(std::string_view text) const {
  // Text that is not wrapped in angle brackets gives an empty result.
  if (text.size() < 2 || text.front() != '<' || text.back() != '>') return {};
  std::string digits;
  for (char c : text.substr(1, text.size() - 2)) {
    const char u = Upper(c);
    if (IsPdfDigit(u) || (u >= 'A' && u <= 'Z')) digits += u;
  }
  return HexPairsToBytes(std::move(digits));
}

std::string TPDFStructure::UnescapeLiteral(std::string_view text) const {
  if (text.size() < 2) return {};
  // The first and last characters are dropped without being checked, and escapes are decoded
  // without the scanner's CR handling.
  return DecodeLiteral(text.substr(1, text.size() - 2), false);
}

}  // namespace pdfreader
