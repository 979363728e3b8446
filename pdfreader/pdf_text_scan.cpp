/*
 * Each reader skips what it does not want, takes a run from the front and shortens the shared view
 * past it. None ever takes the final character, and a view of one character or less counts as
 * ended (-1 or empty).
 */
#include "pdfreader/pdf_text_scan.h"

#include "pdfreader/pdf_chars.h"
#include "pdfreader/pdf_extra.h"

namespace pdfreader {
namespace {

bool IsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '.'; }
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The run of characters at the start that pass the test, never including the last character.
template <class Test>
std::string_view TakeRun(std::string_view& text, Test test) {
  // Stops one short of the end: for "12 0 obj" and IsPdfDigit, k reaches 2 and the view becomes "
  // 0 obj".
  std::size_t k = 0;
  while (k + 1 < text.size() && test(text[k])) ++k;
  const std::string_view run = text.substr(0, k);
  text.remove_prefix(k);
  return run;
}

void DropWhite(std::string_view& text) {
  while (text.size() > 1 && IsPdfWhite(text.front())) text.remove_prefix(1);
}

}  // namespace

void SkipToNumber(std::string_view& text) {
  while (text.size() > 1 && !IsNumberChar(text.front())) text.remove_prefix(1);
}

std::int32_t ReadIntToken(std::string_view& text) {
  SkipToNumber(text);
  if (text.size() <= 1) return -1;
  // A number that starts with '.' gives an empty digit run here, so -1.
  const std::string_view run = TakeRun(text, IsPdfDigit);
  return run.empty() ? -1 : ParseInt32Def(run, -1);
}

std::string_view ReadNumberText(std::string_view& text) {
  SkipToNumber(text);
  if (text.size() <= 1) return {};
  return TakeRun(text, IsNumberChar);
}

std::string_view ReadKeyword(std::string_view& text) {
  DropWhite(text);
  if (text.size() <= 1) return {};
  std::string_view keyword;
  // Matched without case and without needing white space after it, so "OBJ<<" yields "OBJ".
  if (text.size() >= 3 && Lower(text[0]) == 'o' && Lower(text[1]) == 'b' && Lower(text[2]) == 'j') {
    keyword = text.substr(0, 3);
  } else {
    std::size_t end = 0;
    while (end < text.size() && !IsPdfWhite(text[end])) ++end;
    // A word that runs to the end with no white space after it is not taken.
    keyword = end < text.size() ? text.substr(0, end) : std::string_view();
  }
  text.remove_prefix(keyword.size());
  DropWhite(text);
  return keyword;
}

}  // namespace pdfreader
