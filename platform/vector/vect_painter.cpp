/*
 * Draws vector objects with QPainter in page-picture pixels. PaintVectObject skips invisible and
 * fully transparent objects, scales the painter's opacity by the object's transparency and hands
 * each object to one routine per kind. Those routines build their pens, brushes and fonts from the
 * object's stored numbers through the helpers above them. PaintVectObjects walks the document in
 * position order, so later objects cover earlier ones. BurnVectObjects runs it over a page
 * converted to RGB32 with antialiasing on, and FlattenVectDocument does the same on a copy of the
 * document's picture.
 */
#include "platform/vector/vect_painter.h"

#include "platform/vector/vect_color.h"
#include "platform/vector/vect_document.h"
#include "platform/vector/vect_object.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTextOption>
#include <QtMath>

#include <algorithm>
#include <cstdlib>

namespace lc {
namespace {

// Unknown style numbers, which the clipboard reader lets through, draw as solid lines.
Qt::PenStyle PenStyleOf(int lineStyle) {
  switch (lineStyle) {
    case VectLineStyle::Dash:
      return Qt::DashLine;
    case VectLineStyle::Dot:
      return Qt::DotLine;
    case VectLineStyle::DashDot:
      return Qt::DashDotLine;
    case VectLineStyle::DashDotDot:
      return Qt::DashDotDotLine;
    case VectLineStyle::None:
      return Qt::NoPen;
    default:
      return Qt::SolidLine;
  }
}

// A highlight is drawn one pixel wide whatever its line width says (highlight boxes
// store -1); other outlines vanish at widths below 1.
int OutlineWidth(const VectObject& o) { return o.highlight() ? 1 : o.lineWidth(); }

QPen OutlinePen(const VectObject& o) {
  const int width = OutlineWidth(o);
  // A QPen of width 0 would be Qt's cosmetic one-pixel pen, so widths 0 and -1 give no pen at all.
  if (width < 1) return QPen(Qt::NoPen);
  QPen pen(ColorFromRgbValue(o.lineColor()), width, PenStyleOf(o.lineStyle()));
  pen.setJoinStyle(Qt::MiterJoin);
  return pen;
}

// Every brush style other than Solid and Cross, including Clear, fills nothing.
QBrush FillBrush(const VectObject& o) {
  switch (o.brushStyle()) {
    case VectFill::Solid:
      return QBrush(ColorFromRgbValue(o.brushColor()));
    case VectFill::Cross:
      return QBrush(ColorFromRgbValue(o.brushColor()), Qt::DiagCrossPattern);
    default:
      return QBrush(Qt::NoBrush);
  }
}

// The covered pixels as a float rectangle, shrunk by half the pen so that the
// stroke stays inside the object's own pixels.
QRectF ShapeRect(const VectObject& o, const QPen& pen) {
  const QRectF area(o.rect().x(), o.rect().y(), o.width(), o.height());
  // With a 4-pixel pen, half is 2.0. A box covering x 10 .. 19 (width 10) is stroked along 12.0 ..
  // 18.0, so the stroke's outer edges land on 10.0 and 20.0, the box's own pixel bounds.
  const qreal half = pen.style() == Qt::NoPen ? 0.0 : pen.widthF() / 2.0;
  return area.adjusted(half, half, -half, -half);
}

QFont FontOf(const VectObject& o) {
  QFont font(o.fontName());
  // Heights come from files too; beyond this no page shows the text anyway, and
  // glyphs that large take the font engine a very long time.
  constexpr qint64 kMaxPaintedFontHeight = 4096;
  // Negative heights draw at their absolute size and 0 draws at one pixel, because setPixelSize
  // needs a positive value.
  font.setPixelSize(int(std::clamp<qint64>(std::abs(qint64(o.fontHeight())), 1, kMaxPaintedFontHeight)));
  const int style = o.fontStyle();
  font.setBold(style & VectFontStyle::Bold);
  font.setItalic(style & VectFontStyle::Italic);
  font.setUnderline(style & VectFontStyle::Underline);
  font.setStrikeOut(style & VectFontStyle::StrikeOut);
  return font;
}

Qt::Alignment HorizontalAlignment(int textAlign) {
  switch (textAlign) {
    case VectAlign::Right:
      return Qt::AlignRight;
    case VectAlign::Centre:
      return Qt::AlignHCenter;
    default:
      return Qt::AlignLeft;
  }
}

void PaintLine(QPainter& painter, const VectObject& o) {
  // Adding 0.5 moves the ends to pixel centres, so a one-pixel line lights whole pixels.
  const QPointF from(o.x1() + 0.5, o.y1() + 0.5);
  const QPointF to(o.x2() + 0.5, o.y2() + 0.5);
  QPen pen = OutlinePen(o);
  pen.setCapStyle(Qt::FlatCap);
  if (o.endShape() != VectEndShape::Arrow) {
    painter.setPen(pen);
    painter.drawLine(from, to);
    return;
  }
  const QLineF line(from, to);
  const qreal length = line.length();
  const qreal headLength = std::min(length, std::max(10.0, 3.0 * std::max(1, o.lineWidth()) + 6.0));
  const qreal headHalfWidth = headLength * 0.45;
  // A zero-length arrow draws nothing, and this check comes before the division by the length.
  if (length <= 0.0) return;
  const QPointF unit = (to - from) / length;
  const QPointF normal(-unit.y(), unit.x());
  const QPointF base = to - unit * headLength;
  // The shaft stops inside the head so that a wide line never shows past the tip.
  painter.setPen(pen);
  painter.drawLine(from, to - unit * (headLength * 0.5));
  const QPolygonF head({to, base + normal * headHalfWidth, base - normal * headHalfWidth});
  // The head's outline is one pixel in the line colour whatever the line width. Its fill is the
  // solid brush colour unless the brush is Clear, so a Cross brush also fills it solid.
  painter.setPen(QPen(ColorFromRgbValue(o.lineColor()), 1));
  painter.setBrush(o.brushStyle() == VectFill::Clear ? QBrush(Qt::NoBrush) : QBrush(ColorFromRgbValue(o.brushColor())));
  painter.drawPolygon(head);
}

void PaintShape(QPainter& painter, const VectObject& o) {
  const QPen pen = OutlinePen(o);
  // Multiply darkens the page under a highlight rather than covering it; the restore in
  // PaintVectObject resets the mode.
  if (o.highlight()) painter.setCompositionMode(QPainter::CompositionMode_Multiply);
  painter.setPen(pen);
  painter.setBrush(FillBrush(o));
  if (o.kind() == VectKind::Ellipse)
    painter.drawEllipse(ShapeRect(o, pen));
  else
    painter.drawRect(ShapeRect(o, pen));
}

void PaintPicture(QPainter& painter, const VectObject& o) {
  const QRectF area(o.rect().x(), o.rect().y(), o.width(), o.height());
  // A picture object with no picture still draws its border when that is switched on.
  if (!o.picture().isNull()) painter.drawImage(area, o.picture());
  if (o.pictureBorder()) {
    const QPen pen = OutlinePen(o);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(ShapeRect(o, pen));
  }
}

void PaintText(QPainter& painter, const VectObject& o) {
  const QRectF area(o.rect().x(), o.rect().y(), o.width(), o.height());
  const bool box = o.kind() == VectKind::TextBox;
  // A text box takes its one-pixel frame only from its border settings, while a label uses its
  // ordinary outline pen.
  QPen frame(Qt::NoPen);
  if (box && o.borderStyle() != VectLineStyle::None)
    frame = QPen(ColorFromRgbValue(o.borderColor()), 1, PenStyleOf(o.borderStyle()));
  else if (!box)
    frame = OutlinePen(o);
  painter.setPen(frame);
  // Only a Solid brush fills a text object's area; every other style leaves it unfilled.
  painter.setBrush(o.brushStyle() == VectFill::Solid ? FillBrush(o) : QBrush(Qt::NoBrush));
  painter.drawRect(ShapeRect(o, frame));

  // Text boxes keep 3 pixels clear inside the frame, wrap at words and start at the top. Labels
  // use the whole area on one line, centred vertically.
  const qreal margin = box ? 3.0 : 0.0;
  const QRectF textArea = area.adjusted(margin, margin, -margin, -margin);
  painter.setFont(FontOf(o));
  QTextOption option(HorizontalAlignment(o.textAlign()) | (box ? Qt::AlignTop : Qt::AlignVCenter));
  option.setWrapMode(box ? QTextOption::WordWrap : QTextOption::NoWrap);
  if (box && o.textBackgroundStyle() == VectFill::Solid) {
    // The background covers only the rectangle the wrapped text takes, cut to the text area, and
    // uses the brush colour.
    const QRectF used = painter.boundingRect(textArea, o.text(), option);
    painter.fillRect(used.intersected(textArea), ColorFromRgbValue(o.brushColor()));
  }
  // The characters are drawn in the line colour.
  painter.setPen(ColorFromRgbValue(o.lineColor()));
  painter.drawText(textArea, o.text(), option);
}

}  // namespace

void PaintVectObject(QPainter& painter, const VectObject& object) {
  // Transparency 0 is skipped outright. Any other value multiplies the opacity, so 128 on an
  // opaque painter draws at about 50 %.
  if (!object.isVisible() || object.transparency() <= 0) return;
  painter.save();
  painter.setOpacity(painter.opacity() * object.transparency() / 255.0);
  switch (object.kind()) {
    case VectKind::Line:
      PaintLine(painter, object);
      break;
    case VectKind::Box:
    case VectKind::Ellipse:
      PaintShape(painter, object);
      break;
    case VectKind::Picture:
      PaintPicture(painter, object);
      break;
    case VectKind::Label:
    case VectKind::TextBox:
      PaintText(painter, object);
      break;
    default:
      break;  // kinds this editor never makes are not drawn
  }
  painter.restore();
}

void PaintVectObjects(QPainter& painter, const VectDocument& document) {
  // Positions run from 0 to objectCount() - 1, so handleAt and object() find every entry here and
  // never throw.
  for (int position = 0; position < document.objectCount(); ++position)
    PaintVectObject(painter, document.object(document.handleAt(position)));
}

QImage FlattenVectDocument(const VectDocument& document) {
  // QImage shares its data, so painting detaches this copy and the document's own picture stays
  // untouched.
  QImage page = document.picture();
  BurnVectObjects(page, document);
  return page;
}

void BurnVectObjects(QImage& page, const VectDocument& document) {
  // A null page is left null rather than painted.
  if (page.isNull()) return;
  // Any alpha channel in the page is dropped by this conversion.
  page.convertTo(QImage::Format_RGB32);
  QPainter painter(&page);
  painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
  PaintVectObjects(painter, document);
  painter.end();
}

}  // namespace lc
