#pragma once

// RC4, to read documents encrypted by the standard security handler.

#include <string>
#include <string_view>

namespace pdfreader {

// The same call decrypts what it encrypted; an empty key raises EPDFError.
std::string RC4Crypt(std::string_view key, std::string_view data);

}  // namespace pdfreader
