/*
 * Draws the tool bar's icons in code, in logical units on a 24 by 24 grid. IconFrom runs a drawing
 * routine once for each device pixel ratio, 1 and 2, and puts both pixmaps in one QIcon so the
 * icon stays sharp on dense screens. ToolIcon paints a ToolGlyph through DrawGlyph, and
 * LineWidthIcon paints a single line of a given width.
 */
#include "editor/widgets/tool_glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace {

// Side of every glyph in logical pixels; all coordinates below are on this grid.
constexpr int kSize = 24;
// Opaque ARGB values: ink for outlines and letters, accent for the drawing tools and colour bars.
constexpr QRgb kInkRgb = 0xff333a45;
constexpr QRgb kAccentRgb = 0xffd23c2f;

// Shortens the line from tip towards from to 7 units and turns copies of it 28 degrees each way.
// Their ends and the tip form a triangle filled with the pen colour, and the brush stays set after
// return.
void DrawArrowHead(QPainter& p, QPointF tip, QPointF from) {
  QLineF back(tip, from);
  back.setLength(7);
  QLineF left = back;
  left.setAngle(back.angle() + 28);
  QLineF right = back;
  right.setAngle(back.angle() - 28);
  QPolygonF head;
  head << tip << left.p2() << right.p2();
  p.setBrush(p.pen().color());
  p.drawPolygon(head);
}

// Draws the ring and handle, one bar for either sign, and a crossing bar only for plus. The ring
// uses the caller's pen, which stays changed afterwards.
void DrawMagnifier(QPainter& p, bool plus, bool minus) {
  p.drawEllipse(QRectF(3, 3, 13, 13));
  p.setPen(QPen(QColor(kInkRgb), 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(14.5, 14.5), QPointF(21, 21));
  p.setPen(QPen(QColor(kInkRgb), 1.8));
  if (plus || minus) p.drawLine(QPointF(6.5, 9.5), QPointF(12.5, 9.5));
  if (plus) p.drawLine(QPointF(9.5, 6.5), QPointF(9.5, 12.5));
}

// Each glyph starts from the ink pen, no brush and a bold copy of the painter's font. A case puts
// that font on the painter only when it draws text.
void DrawGlyph(QPainter& p, ToolGlyph glyph) {
  p.setPen(QPen(QColor(kInkRgb), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  QFont font = p.font();
  font.setBold(true);
  switch (glyph) {
    case ToolGlyph::Select: {
      QPainterPath cursor;
      cursor.moveTo(6, 3);
      cursor.lineTo(6, 19);
      cursor.lineTo(10, 15);
      cursor.lineTo(13, 21);
      cursor.lineTo(15.5, 20);
      cursor.lineTo(12.5, 14);
      cursor.lineTo(18, 14);
      cursor.closeSubpath();
      p.setBrush(Qt::white);
      p.drawPath(cursor);
      break;
    }
    case ToolGlyph::Text:
      font.setPixelSize(18);
      p.setFont(font);
      p.drawText(QRectF(0, 0, kSize, kSize), Qt::AlignCenter, QStringLiteral("T"));
      break;
    case ToolGlyph::Blur:
      // Four discs shrink in radius from 9 down to 3, each more opaque than the last (alpha 60 to
      // 195), so the centre is the densest.
      for (int i = 0; i < 4; ++i) {
        QColor c = QColor(kInkRgb);
        c.setAlpha(60 + 45 * i);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawEllipse(QPointF(12, 12), 9 - 2 * i, 9 - 2 * i);
      }
      break;
    case ToolGlyph::Arrow:
      p.setPen(QPen(QColor(kAccentRgb), 2.2, Qt::SolidLine, Qt::RoundCap));
      // The shaft stops at (18, 6), short of the tip at (20, 4), and the 7-unit head covers the
      // gap.
      p.drawLine(QPointF(4, 20), QPointF(18, 6));
      DrawArrowHead(p, QPointF(20, 4), QPointF(4, 20));
      break;
    case ToolGlyph::Line:
      p.setPen(QPen(QColor(kAccentRgb), 2.2, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(4, 20), QPointF(20, 4));
      break;
    case ToolGlyph::Rectangle:
      p.setPen(QPen(QColor(kAccentRgb), 2));
      p.drawRect(QRectF(4, 6, 16, 12));
      break;
    case ToolGlyph::Oval:
      p.setPen(QPen(QColor(kAccentRgb), 2));
      p.drawEllipse(QRectF(3, 6, 18, 12));
      break;
    case ToolGlyph::HighLight:
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(255, 230, 0, 170));
      p.drawRect(QRectF(3, 8, 18, 9));
      p.setPen(QPen(QColor(kInkRgb), 1.5));
      p.drawLine(QPointF(5, 12.5), QPointF(19, 12.5));
      break;
    case ToolGlyph::Sequence:
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(kInkRgb));
      p.drawEllipse(QRectF(3, 3, 18, 18));
      p.setPen(Qt::white);
      font.setPixelSize(12);
      p.setFont(font);
      p.drawText(QRectF(3, 3, 18, 18), Qt::AlignCenter, QStringLiteral("1"));
      break;
    case ToolGlyph::ActualSize:
      font.setPixelSize(10);
      p.setFont(font);
      p.drawRect(QRectF(2.5, 4.5, 19, 15));
      p.drawText(QRectF(2, 4, 20, 16), Qt::AlignCenter, QStringLiteral("1:1"));
      break;
    case ToolGlyph::Fit:
      p.drawRect(QRectF(6.5, 7.5, 11, 9));
      // Each corner gets two 4-unit strokes along its edges, pointing inward: dx and dy are +4 on
      // the left or top and -4 on the right or bottom.
      for (QPointF corner : {QPointF(3, 3), QPointF(21, 3), QPointF(3, 21), QPointF(21, 21)}) {
        const qreal dx = corner.x() < 12 ? 4 : -4;
        const qreal dy = corner.y() < 12 ? 4 : -4;
        p.drawLine(corner, corner + QPointF(dx, 0));
        p.drawLine(corner, corner + QPointF(0, dy));
      }
      break;
    case ToolGlyph::ZoomIn:
      DrawMagnifier(p, true, false);
      break;
    case ToolGlyph::ZoomOut:
      DrawMagnifier(p, false, true);
      break;
    case ToolGlyph::FontLarger:
    case ToolGlyph::FontSmaller:
      // The same letter is drawn at 16 or 11 pixels, and only Larger adds the vertical bar that
      // turns the minus into a plus.
      font.setPixelSize(glyph == ToolGlyph::FontLarger ? 16 : 11);
      p.setFont(font);
      p.drawText(QRectF(0, 2, 15, 20), Qt::AlignCenter, QStringLiteral("A"));
      p.setPen(QPen(QColor(kAccentRgb), 2));
      p.drawLine(QPointF(15, 12), QPointF(21, 12));
      if (glyph == ToolGlyph::FontLarger) p.drawLine(QPointF(18, 9), QPointF(18, 15));
      break;
    case ToolGlyph::LineColor:
      p.setPen(QPen(QColor(kInkRgb), 1.8));
      p.drawLine(QPointF(5, 17), QPointF(17, 5));
      p.drawLine(QPointF(5, 17), QPointF(4, 20));
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(kAccentRgb));
      p.drawRect(QRectF(3, 20, 18, 3));
      break;
    case ToolGlyph::LineWidth:
      for (int i = 0; i < 3; ++i) {
        // Pen widths 1, 3 and 5 at heights 6, 12 and 18.
        p.setPen(QPen(QColor(kInkRgb), 1 + 2 * i, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(4, 6 + 6 * i), QPointF(20, 6 + 6 * i));
      }
      break;
    case ToolGlyph::FillColor:
      p.setBrush(QColor(0xfa, 0xfa, 0xfa));
      p.drawRect(QRectF(5, 4, 12, 12));
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(kAccentRgb));
      p.drawRect(QRectF(3, 20, 18, 3));
      break;
    case ToolGlyph::Copy:
      p.setBrush(Qt::white);
      p.drawRect(QRectF(8.5, 3.5, 11, 13));
      p.drawRect(QRectF(4.5, 7.5, 11, 13));
      break;
  }
}

QIcon IconFrom(const std::function<void(QPainter&)>& draw) {
  QIcon icon;
  for (int scale : {1, 2}) {
    QPixmap pixmap(kSize * scale, kSize * scale);
    pixmap.setDevicePixelRatio(scale);
    // A new QPixmap's contents are undefined, so it is cleared before drawing.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    draw(painter);
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace

QIcon ToolIcon(ToolGlyph glyph) {
  return IconFrom([glyph](QPainter& p) { DrawGlyph(p, glyph); });
}

QIcon LineWidthIcon(int width) {
  return IconFrom([width](QPainter& p) {
    p.setPen(QPen(QColor(kInkRgb), width, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(2, kSize / 2.0), QPointF(kSize - 2, kSize / 2.0));
  });
}
