/*
 * Paints a single-colour figure. A circle has a black outline, sits top-left and is sized to the
 * widget's shorter side; a rectangle has no border and covers the whole widget.
 */
#include "editor/widgets/color_shape.h"

#include "platform/vector/vect_color.h"

#include <QPainter>

ColorShape::ColorShape(Figure figure, QWidget* parent) : QWidget(parent), FFigure(figure) {}

void ColorShape::SetBrushColor(int value) {
  // An equal value returns early and asks for no repaint.
  if (value == FBrushColor) return;
  FBrushColor = value;
  update();
}

void ColorShape::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(lc::ColorFromRgbValue(FBrushColor));
  // One pixel less on the right and bottom keeps the circle's outline inside the widget.
  const QRect area = rect().adjusted(0, 0, -1, -1);
  if (FFigure == Figure::Circle) {
    painter.setPen(Qt::black);
    const int side = qMin(area.width(), area.height());
    painter.drawEllipse(QRect(area.topLeft(), QSize(side, side)));
  } else {
    painter.setPen(Qt::NoPen);
    painter.drawRect(rect());
  }
}
