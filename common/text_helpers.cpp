/*
 * Small stateless string transformations. SplitQuoted is a single scan whose only state is whether
 * it is inside quotes.
 */
#include "common/text_helpers.h"

#include "platform/ascii_case.h"

namespace common {

std::string LowerTrim(std::string_view text) { return std::string(platform::TrimControl(platform::AsciiLower(text))); }

std::string RemoveTrailingChar(std::string_view text, char c) {
  if (!text.empty() && text.back() == c) text.remove_suffix(1);
  return std::string(text);
}

std::vector<std::string> SplitQuoted(std::string_view text, std::string_view delimiter, char escape,
                                     std::string_view quotes) {
  std::vector<std::string> fields;
  std::string field;
  bool inQuotes = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Escapes work inside quotes too. An escape as the last character is dropped.
    if (escape != '\0' && c == escape) {
      if (i + 1 < text.size()) field += text[++i];
    } else if (quotes.find(c) != std::string_view::npos) {
      inQuotes = !inQuotes;
    } else if (inQuotes) {
      field += c;
    } else if (!delimiter.empty() && text.substr(i, delimiter.size()) == delimiter) {
      fields.push_back(std::move(field));
      field.clear();
      // The loop's own ++i takes the last step past the delimiter.
      i += delimiter.size() - 1;
    } else {
      field += c;
    }
  }
  fields.push_back(std::move(field));
  return fields;
}

std::string ExpandLineBreaks(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Pairs are taken left to right, so "|||" becomes a line break followed by "|".
    if (text[i] == '|' && i + 1 < text.size() && text[i + 1] == '|') {
      out += '\n';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace common
