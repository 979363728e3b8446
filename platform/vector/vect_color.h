#pragma once

#include <QColor>

namespace lc {

// Colours of vector objects are stored as 0x00BBGGRR integers (red in the lowest
// byte), the form project files and settings keep them in.
QColor ColorFromRgbValue(int value);
int RgbValueFromColor(const QColor& color);

}  // namespace lc
