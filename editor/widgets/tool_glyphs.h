#pragma once

#include <QIcon>

// The glyphs of the image buttons, drawn here so that the editor looks the same with or
// without an icon theme.
enum class ToolGlyph {
  Select,
  Text,
  Blur,
  Arrow,
  Line,
  Rectangle,
  Oval,
  HighLight,
  Sequence,
  ActualSize,
  Fit,
  ZoomIn,
  ZoomOut,
  FontLarger,
  FontSmaller,
  LineColor,
  LineWidth,
  FillColor,
  Copy,
};

QIcon ToolIcon(ToolGlyph glyph);

// A horizontal stroke of `width` pixels, for the line-width buttons.
QIcon LineWidthIcon(int width);
