#pragma once

#include <QImage>
#include <QRect>
#include <QString>

#include <memory>

namespace lc {

// Numbers of the object properties. They are stored in project files as they are,
// so they never change.
namespace VectKind {
constexpr int Line = 1;
constexpr int Box = 2;
constexpr int Ellipse = 3;
constexpr int Picture = 5;
constexpr int Label = 6;
constexpr int TextBox = 10;
}  // namespace VectKind

namespace VectFill {
constexpr int Solid = 0;
constexpr int Clear = 1;
// Only while a mouse button is held: lets the user grab an unfilled shape inside.
constexpr int Cross = 6;
}  // namespace VectFill

namespace VectLineStyle {
constexpr int Solid = 0;
constexpr int Dash = 1;
constexpr int Dot = 2;
constexpr int DashDot = 3;
constexpr int DashDotDot = 4;
constexpr int None = 5;
}  // namespace VectLineStyle

namespace VectAlign {
constexpr int Left = 0;
constexpr int Right = 1;
constexpr int Centre = 2;
}  // namespace VectAlign

namespace VectEndShape {
constexpr int None = 0;
constexpr int Arrow = 2;
}  // namespace VectEndShape

namespace VectFontStyle {
constexpr int Bold = 1;
constexpr int Italic = 2;
constexpr int Underline = 4;
constexpr int StrikeOut = 8;
}  // namespace VectFontStyle

namespace VectStyle {
constexpr int Selectable = 1;
constexpr int Movable = 2;
constexpr int Resizable = 4;
constexpr int Visible = 8;
constexpr int All = Selectable | Movable | Resizable | Visible;
}  // namespace VectStyle

// The area between two inclusive corners given in any order. (QRect's own
// normalisation leaves a two-pixel area with swapped corners empty.)
QRect RectFromCorners(int x1, int y1, int x2, int y2);

// Font names longer than this are cut, as the stored form allows no more.
constexpr int kMaxFontNameLength = 31;

// One annotation object over a page picture. Positions are page-picture pixels;
// zoom and scrolling belong to the view. The two corners are inclusive and kept as
// given: a line runs from (x1, y1) to (x2, y2) in either direction.
class VectObject {
 public:
  int kind() const { return m_kind; }
  void setKind(int kind) { m_kind = kind; }
  int endShape() const { return m_endShape; }
  void setEndShape(int shape) { m_endShape = shape; }

  int x1() const { return m_x1; }
  int y1() const { return m_y1; }
  int x2() const { return m_x2; }
  int y2() const { return m_y2; }
  void setCorners(int x1, int y1, int x2, int y2);
  // The covered area with its corners in order; width and height count both
  // corner pixels.
  QRect rect() const;
  int width() const;
  int height() const;

  // Text objects always have a font; other objects have none, so their font
  // height reads 0 and font changes are ignored. The template keeps its font
  // whatever its kind, so that the next text object drawn gets it.
  bool hasFont() const;
  const QString& text() const { return m_text; }
  void setText(const QString& text);  // drops carriage returns
  QString fontName() const;
  void setFontName(const QString& name);  // cut to kMaxFontNameLength
  int fontHeight() const;
  void setFontHeight(int height);
  int fontStyle() const;
  void setFontStyle(int style);
  int textAlign() const { return m_textAlign; }
  void setTextAlign(int align) { m_textAlign = align; }

  int brushStyle() const { return m_brushStyle; }
  void setBrushStyle(int style) { m_brushStyle = style; }
  int brushColor() const { return m_brushColor; }
  void setBrushColor(int color) { m_brushColor = color; }
  int lineColor() const { return m_lineColor; }
  void setLineColor(int color) { m_lineColor = color; }
  int lineWidth() const { return m_lineWidth; }
  void setLineWidth(int width) { m_lineWidth = width; }
  int lineStyle() const { return m_lineStyle; }
  void setLineStyle(int style) { m_lineStyle = style; }
  int transparency() const { return m_transparency; }
  void setTransparency(int value);  // 0 invisible .. 255 opaque
  bool highlight() const { return m_highlight; }
  void setHighlight(bool on) { m_highlight = on; }

  // Text boxes only: the frame and the fill behind the characters.
  int borderColor() const { return m_borderColor; }
  void setBorderColor(int color) { m_borderColor = color; }
  int borderStyle() const { return m_borderStyle; }
  void setBorderStyle(int style) { m_borderStyle = style; }
  int textBackgroundStyle() const { return m_textBackgroundStyle; }
  void setTextBackgroundStyle(int style) { m_textBackgroundStyle = style; }

  // Picture objects: drawn stretched over the object's area.
  const QImage& picture() const { return m_picture; }
  void setPicture(const QImage& picture) { m_picture = picture; }
  bool loadPicture(const QString& path);
  bool pictureBorder() const { return m_pictureBorder; }
  void setPictureBorder(bool on) { m_pictureBorder = on; }

  int styleFlags() const { return m_styleFlags; }
  void setStyleFlags(int flags) { m_styleFlags = flags; }
  bool isVisible() const { return (m_styleFlags & VectStyle::Visible) != 0; }

  // What the owner links to the object. Shared, so that whatever the link points
  // to lives as long as an object still refers to it.
  const std::shared_ptr<void>& userData() const { return m_userData; }
  void setUserData(std::shared_ptr<void> data) { m_userData = std::move(data); }

 private:
  friend class VectDocument;

  int m_kind = VectKind::Box;
  int m_endShape = VectEndShape::None;
  int m_x1 = 0, m_y1 = 0, m_x2 = 0, m_y2 = 0;
  QString m_text;
  QString m_fontName = QStringLiteral("Arial");
  int m_fontHeight = 12;
  int m_fontStyle = 0;
  int m_textAlign = VectAlign::Left;
  int m_brushStyle = VectFill::Clear;
  int m_brushColor = 0xFFFFFF;
  int m_lineColor = 0;
  int m_lineWidth = 1;
  int m_lineStyle = VectLineStyle::Solid;
  int m_transparency = 255;
  bool m_highlight = false;
  int m_borderColor = 0;
  int m_borderStyle = VectLineStyle::None;
  int m_textBackgroundStyle = VectFill::Clear;
  QImage m_picture;
  bool m_pictureBorder = false;
  int m_styleFlags = VectStyle::All;
  std::shared_ptr<void> m_userData;
  bool m_keepsFont = false;
};

}  // namespace lc
