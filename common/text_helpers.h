#pragma once

#include <string>
#include <string_view>
#include <vector>

// Small string helpers shared by both programs. Case mapping changes only A-Z and a-z;
// trimming removes characters with codes up to 32.
namespace common {

std::string LowerTrim(std::string_view text);

// `text` without its last character when that character is `c`.
std::string RemoveTrailingChar(std::string_view text, char c);

// Splits `text` into fields at every `delimiter` outside quotes. `escape` makes the next
// character literal (delimiter, quote or escape alike); '\0' means nothing escapes. Quote
// characters toggle quoting and are dropped. An empty text gives one empty field, and a
// delimiter at the end gives a final empty field.
std::vector<std::string> SplitQuoted(std::string_view text, std::string_view delimiter, char escape,
                                     std::string_view quotes = "\"");

// "||" in language-file texts stands for a line break.
std::string ExpandLineBreaks(std::string_view text);

}  // namespace common
