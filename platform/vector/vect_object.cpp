/*
 * Implements the geometry and font rules of VectObject. Corners are stored as given: rect() orders
 * them, and width() and height() count both end pixels using 64-bit arithmetic clamped to int.
 * Every font getter and setter goes through hasFont(). For a kind without a font, reads therefore
 * give an empty name or zero and writes are dropped.
 */
#include "platform/vector/vect_object.h"

#include <QImageReader>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace lc {

QRect RectFromCorners(int x1, int y1, int x2, int y2) {
  return QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2)));
}

void VectObject::setCorners(int x1, int y1, int x2, int y2) {
  m_x1 = x1;
  m_y1 = y1;
  m_x2 = x2;
  m_y2 = y2;
}

QRect VectObject::rect() const { return RectFromCorners(m_x1, m_y1, m_x2, m_y2); }

namespace {

// Corners come from files too; their distance is taken in 64 bits.
int Extent(int a, int b) {
  // Corners 5 and 2 give 4, the pixels 2 to 5. Corners at opposite int extremes would overflow 32
  // bits, so the result is clamped to the int maximum.
  const qint64 extent = std::abs(qint64(b) - qint64(a)) + 1;
  return int(std::min<qint64>(extent, std::numeric_limits<int>::max()));
}

}  // namespace

int VectObject::width() const { return Extent(m_x1, m_x2); }

int VectObject::height() const { return Extent(m_y1, m_y2); }

bool VectObject::hasFont() const { return m_keepsFont || m_kind == VectKind::Label || m_kind == VectKind::TextBox; }

void VectObject::setText(const QString& text) {
  m_text = text;
  // Only carriage returns are removed, so Windows line ends become plain line feeds.
  m_text.remove(QLatin1Char('\r'));
}

QString VectObject::fontName() const { return hasFont() ? m_fontName : QString(); }

void VectObject::setFontName(const QString& name) {
  if (hasFont()) m_fontName = name.left(kMaxFontNameLength);
}

int VectObject::fontHeight() const { return hasFont() ? m_fontHeight : 0; }

void VectObject::setFontHeight(int height) {
  if (hasFont()) m_fontHeight = height;
}

int VectObject::fontStyle() const { return hasFont() ? m_fontStyle : 0; }

void VectObject::setFontStyle(int style) {
  if (hasFont()) m_fontStyle = style;
}

// Out-of-range values are clamped, not rejected: 300 becomes 255 and -5 becomes 0.
void VectObject::setTransparency(int value) { m_transparency = std::clamp(value, 0, 255); }

bool VectObject::loadPicture(const QString& path) {
  QImageReader reader(path);
  QImage image = reader.read();
  // A failed read keeps the previous picture, whereas VectDocument::loadPicture leaves its picture
  // blank.
  if (image.isNull()) return false;
  m_picture = std::move(image);
  return true;
}

}  // namespace lc
