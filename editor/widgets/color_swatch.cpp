/*
 * Stores a swatch's colour as its palette's Window colour, converting from and to the 0x00BBGGRR
 * form on the way in and out.
 */
#include "editor/widgets/color_swatch.h"

#include "platform/vector/vect_color.h"

#include <QFrame>
#include <QPalette>

void SetSwatchColor(QFrame* swatch, int rgbValue) {
  QPalette palette = swatch->palette();
  palette.setColor(QPalette::Window, lc::ColorFromRgbValue(rgbValue));
  swatch->setPalette(palette);
}

int SwatchColor(const QFrame* swatch) { return lc::RgbValueFromColor(swatch->palette().color(QPalette::Window)); }
