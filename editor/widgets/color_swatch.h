#pragma once

class QFrame;

// The colour a swatch of the property tool bar shows, as a 0x00BBGGRR value.
void SetSwatchColor(QFrame* swatch, int rgbValue);
int SwatchColor(const QFrame* swatch);
