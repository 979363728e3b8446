// Colours as the windows keep them, 0x00BBGGRR with red in the lowest byte, are shown as
// that colour by the swatches of the tool bar and by the shapes of the narration window.
#include "editor/widgets/color_shape.h"
#include "editor/widgets/color_swatch.h"

#include <QColor>
#include <QFrame>
#include <QImage>

#include <gtest/gtest.h>

namespace {

struct ColorCase {
  int value;
  QColor shown;
};

const ColorCase kColors[] = {
    {0x0000FF, QColor(255, 0, 0)},        {0x00FF00, QColor(0, 255, 0)}, {0xFF0000, QColor(0, 0, 255)},
    {0x336699, QColor(0x99, 0x66, 0x33)}, {0x000000, QColor(0, 0, 0)},   {0xFFFFFF, QColor(255, 255, 255)},
};

TEST(ColorSwatchTest, ShowsTheKeptColourAndGivesItBack) {
  QFrame swatch;
  for (const ColorCase& c : kColors) {
    SCOPED_TRACE(c.value);
    SetSwatchColor(&swatch, c.value);
    EXPECT_EQ(swatch.palette().color(QPalette::Window), c.shown);
    EXPECT_EQ(SwatchColor(&swatch), c.value);
  }
}

TEST(ColorShapeTest, BothFiguresArePaintedInTheKeptColour) {
  for (const auto figure : {ColorShape::Figure::Rectangle, ColorShape::Figure::Circle}) {
    ColorShape shape(figure);
    shape.resize(21, 21);
    for (const ColorCase& c : kColors) {
      SCOPED_TRACE(c.value);
      shape.SetBrushColor(c.value);
      EXPECT_EQ(shape.BrushColor(), c.value);
      EXPECT_EQ(shape.grab().toImage().pixelColor(10, 10), c.shown);
    }
  }
}

}  // namespace
