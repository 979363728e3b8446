#pragma once

#include <QString>

#include <stdexcept>

namespace lc {

// A text that should hold a whole number but does not.
class ConversionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The integer a decimal text holds: an optional sign and digits, blanks around them
// allowed, within 32 bits. Anything else throws ConversionError naming the text.
int StrictToInt(const QString& text);

}  // namespace lc
