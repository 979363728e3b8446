/*
 * Tests the character classes that PDF syntax uses: decimal digits, the six white-space bytes and
 * the ten delimiter characters.
 */
#pragma once

// The character classes of PDF syntax.

namespace pdfreader {

inline bool IsPdfDigit(char c) { return c >= '0' && c <= '9'; }

// The white-space bytes are NUL, tab, line feed, form feed, carriage return and space.
inline bool IsPdfWhite(char c) { return c == 0 || c == 9 || c == 10 || c == 12 || c == 13 || c == 32; }

inline bool IsPdfDelimiter(char c) {
  switch (c) {
    case '(':
    case ')':
    case '<':
    case '>':
    case '[':
    case ']':
    case '{':
    case '}':
    case '/':
    case '%':
      return true;
    default:
      return false;
  }
}

}  // namespace pdfreader
