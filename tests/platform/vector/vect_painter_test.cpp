/*
 * Renders documents with FlattenVectDocument and compares chosen pixels with exact colours. It
 * covers outline placement, fills and transparency, line direction, arrow heads, highlighting,
 * stretched pictures, borders, hatching, numbered labels, text over fills and blur objects.
 * FlattenTest gives every test a fresh 60x60 white page. Objects are edited in place through add's
 * reference, and at() flattens the whole document on each call, so a test can change an object
 * between checks. Colours are stored values with red lowest: 255 red, 65535 yellow, 16777215
 * white.
 */
#include "platform/vector/vect_painter.h"

#include "platform/vector/blur.h"
#include "platform/vector/vect_color.h"
#include "platform/vector/vect_document.h"

#include <gtest/gtest.h>

namespace lc {
namespace {

// A white page with objects added through the document, flattened for inspection.
class FlattenTest : public ::testing::Test {
 protected:
  // Runs before every test, so no test sees another's page or objects.
  void SetUp() override {
    QImage page(60, 60, QImage::Format_RGB32);
    page.fill(Qt::white);
    doc.setPicture(page);
  }

  VectObject& add(int kind, int x1, int y1, int x2, int y2) {
    VectObject& o = doc.object(doc.addObject());
    o.setKind(kind);
    o.setCorners(x1, y1, x2, y2);
    return o;
  }

  // Flattens the whole document for each pixel asked, so it always reflects the latest edits.
  QColor at(int x, int y) { return FlattenVectDocument(doc).pixelColor(x, y); }

  VectDocument doc;
};

const QColor kWhite(255, 255, 255);
const QColor kRed(255, 0, 0);
const QColor kYellow(255, 255, 0);

// The corners 10..29 are inclusive and the two-pixel outline lies inside them. Columns 10, 11 and
// 29 are red while 9, 12 and 30 stay white.
TEST_F(FlattenTest, BoxOutlineStaysInsideItsInclusiveCorners) {
  VectObject& box = add(VectKind::Box, 10, 10, 29, 29);
  box.setLineColor(255);
  box.setLineWidth(2);
  box.setBrushStyle(VectFill::Clear);
  const QImage flat = FlattenVectDocument(doc);
  EXPECT_EQ(flat.pixelColor(9, 20), kWhite);
  EXPECT_EQ(flat.pixelColor(10, 20), kRed);
  EXPECT_EQ(flat.pixelColor(11, 20), kRed);
  EXPECT_EQ(flat.pixelColor(12, 20), kWhite);
  EXPECT_EQ(flat.pixelColor(20, 20), kWhite);  // clear fill
  EXPECT_EQ(flat.pixelColor(29, 20), kRed);
  EXPECT_EQ(flat.pixelColor(30, 20), kWhite);
  EXPECT_EQ(flat.size(), QSize(60, 60));
}

// A zero line width leaves no outline, so the centre shows the pure fill. Pixel (1,1) lies inside
// the 0..39 bounds but outside the curve.
TEST_F(FlattenTest, FillTransparencyAndVisibility) {
  VectObject& filled = add(VectKind::Ellipse, 0, 0, 39, 39);
  filled.setBrushStyle(VectFill::Solid);
  filled.setBrushColor(65535);
  filled.setLineWidth(0);
  EXPECT_EQ(at(20, 20), kYellow);
  EXPECT_EQ(at(1, 1), kWhite);  // outside the ellipse

  // Transparency acts as opacity: 0 hides the object and 255 shows it fully.
  filled.setTransparency(0);
  EXPECT_EQ(at(20, 20), kWhite);

  // Black at 128 over white gives about 255·(1-128/255) ≈ 127.
  filled.setTransparency(128);
  filled.setBrushColor(0);
  const QColor half = at(20, 20);
  EXPECT_NEAR(half.red(), 127, 2);

  filled.setTransparency(255);
  // Clearing Visible hides the object even at full opacity.
  filled.setStyleFlags(VectStyle::All & ~VectStyle::Visible);
  EXPECT_EQ(at(20, 20), kWhite);
}

// Swapping the corners must give an identical image. The line from (5,50) to (55,8) passes y = 50
// - 42·25/50 = 29 at x = 30.
TEST_F(FlattenTest, LineLooksTheSameInEitherDirection) {
  VectObject& line = add(VectKind::Line, 5, 50, 55, 8);
  line.setLineColor(255);
  line.setLineWidth(4);
  const QImage forward = FlattenVectDocument(doc);
  line.setCorners(55, 8, 5, 50);
  EXPECT_EQ(FlattenVectDocument(doc), forward);
  EXPECT_EQ(forward.pixelColor(30, 29), kRed);  // on the line
}

// The line runs along y = 30 with its head at the second corner. (46,27), three pixels off the
// axis near the head, is red only if the head is wider than the line, while (8,26) near the start
// stays white.
TEST_F(FlattenTest, ArrowHeadSitsAtTheSecondCorner) {
  VectObject& arrow = add(VectKind::Line, 5, 30, 55, 30);
  arrow.setEndShape(VectEndShape::Arrow);
  arrow.setLineColor(255);
  arrow.setBrushColor(255);
  arrow.setBrushStyle(VectFill::Solid);
  arrow.setLineWidth(2);
  QImage flat = FlattenVectDocument(doc);
  // The head is wider than the line near the end, and not at the start.
  EXPECT_EQ(flat.pixelColor(46, 27), kRed);
  EXPECT_EQ(flat.pixelColor(8, 26), kWhite);

  // With the corners swapped, the head moves to x = 5 and the mirrored checks flip.
  arrow.setCorners(55, 30, 5, 30);
  flat = FlattenVectDocument(doc);
  EXPECT_EQ(flat.pixelColor(15, 27), kRed);
  EXPECT_EQ(flat.pixelColor(52, 26), kWhite);
}

// The highlight colours white page pixels yellow but leaves the black pixels of row 20 black.
TEST_F(FlattenTest, HighlightKeepsDarkTextReadable) {
  QImage page = doc.picture();
  for (int x = 20; x < 30; ++x) page.setPixelColor(x, 20, Qt::black);
  doc.setPicture(page);
  VectObject& mark = add(VectKind::Box, 10, 10, 40, 30);
  mark.setHighlight(true);
  mark.setLineWidth(-1);
  mark.setLineColor(65535);
  mark.setBrushColor(65535);
  mark.setBrushStyle(VectFill::Solid);
  const QImage flat = FlattenVectDocument(doc);
  EXPECT_EQ(flat.pixelColor(25, 20), QColor(Qt::black));
  EXPECT_EQ(flat.pixelColor(25, 25), kYellow);
  // Column 45 lies outside the box, which ends at 40.
  EXPECT_EQ(flat.pixelColor(45, 25), kWhite);
}

// A 2x1 picture stretched over 40x20 makes the left half red and the right half blue. Columns 2
// and 37 are checked, away from the middle where scaling may blend.
TEST_F(FlattenTest, PictureIsStretchedOverTheObject) {
  QImage small(2, 1, QImage::Format_RGB32);
  small.setPixelColor(0, 0, Qt::red);
  small.setPixelColor(1, 0, Qt::blue);
  VectObject& pic = add(VectKind::Picture, 0, 0, 39, 19);
  pic.setPicture(small);
  pic.setBrushStyle(VectFill::Clear);
  const QImage flat = FlattenVectDocument(doc);
  EXPECT_EQ(flat.pixelColor(2, 10), kRed);
  EXPECT_EQ(flat.pixelColor(37, 10), QColor(Qt::blue));
  EXPECT_EQ(flat.pixelColor(20, 30), kWhite);
}

// The text box outline uses the border colour and style; style None removes it at the left edge x
// = 5.
TEST_F(FlattenTest, TextBoxBorderFollowsItsBorderStyle) {
  VectObject& note = add(VectKind::TextBox, 5, 5, 54, 54);
  note.setText(QStringLiteral("Remark"));
  note.setBorderColor(255);
  note.setBorderStyle(VectLineStyle::Solid);
  note.setBrushStyle(VectFill::Clear);
  EXPECT_EQ(at(5, 30), kRed);
  note.setBorderStyle(VectLineStyle::None);
  EXPECT_EQ(at(5, 30), kWhite);
}

// Counts red and white pixels in the inner 30x30 of 900. The red test allows anti-aliased shades,
// and enough of both proves a pattern rather than a solid or empty fill.
TEST_F(FlattenTest, HatchedFillLeavesThePageShowingBetweenItsLines) {
  VectObject& box = add(VectKind::Box, 10, 10, 49, 49);
  box.setLineWidth(0);
  box.setBrushColor(255);
  box.setBrushStyle(VectFill::Cross);
  const QImage flat = FlattenVectDocument(doc);
  int red = 0, white = 0;
  for (int y = 15; y < 45; ++y)
    for (int x = 15; x < 45; ++x) {
      const QColor c = flat.pixelColor(x, y);
      red += c.red() > 200 && c.green() < 60;
      white += c == kWhite;
    }
  EXPECT_GT(red, 60);
  EXPECT_GT(white, 300);
  EXPECT_EQ(flat.pixelColor(55, 55), kWhite);
}

// The black fill, the white frame at the edge, and more than 15 light pixels in the centre
// together show the line colour is used for the digit as well as the frame.
TEST_F(FlattenTest, SequenceLabelIsAFilledFrameWithItsNumberInTheMiddle) {
  VectObject& label = add(VectKind::Label, 10, 10, 49, 49);
  label.setText(QStringLiteral("8"));
  label.setFontName(QStringLiteral("DejaVu Sans"));
  label.setFontHeight(30);
  label.setFontStyle(VectFontStyle::Bold);
  label.setTextAlign(VectAlign::Centre);
  label.setBrushStyle(VectFill::Solid);
  label.setBrushColor(0);        // black
  label.setLineColor(16777215);  // white text and frame
  label.setLineWidth(1);
  const QImage flat = FlattenVectDocument(doc);
  EXPECT_EQ(flat.pixelColor(12, 12), QColor(Qt::black));  // filled inside the frame
  EXPECT_EQ(flat.pixelColor(10, 30), kWhite);             // the frame
  int light = 0;
  for (int y = 20; y < 40; ++y)
    for (int x = 20; x < 40; ++x) light += flat.pixelColor(x, y).lightness() > 200;
  EXPECT_GT(light, 15) << "the digit shows in the middle";
}

// Text takes the line colour (black) over the yellow fill, and the red border sits at x = 5. Dark
// pixels are counted in rows 8..24 because the text is laid out from the top, while (40,45) lower
// down shows only fill.
TEST_F(FlattenTest, SolidTextBoxFillsBehindItsText) {
  VectObject& note = add(VectKind::TextBox, 5, 5, 54, 54);
  note.setText(QStringLiteral("Remark"));
  note.setFontName(QStringLiteral("DejaVu Sans"));
  note.setFontHeight(14);
  note.setBrushStyle(VectFill::Solid);
  note.setBrushColor(65535);
  note.setBorderColor(255);
  note.setBorderStyle(VectLineStyle::Solid);
  note.setLineColor(0);
  const QImage flat = FlattenVectDocument(doc);
  EXPECT_EQ(flat.pixelColor(5, 40), kRed);
  EXPECT_EQ(flat.pixelColor(40, 45), kYellow);
  int dark = 0;
  for (int y = 8; y < 25; ++y)
    for (int x = 8; x < 54; ++x) dark += flat.pixelColor(x, y).lightness() < 100;
  EXPECT_GT(dark, 10) << "the text is drawn at the top";
}

// A checkerboard of 2x2 cells is blurred from the page under the object and drawn back over it.
// The centre should come out mid-grey and nearly even, while pixels outside the object match the
// page.
TEST_F(FlattenTest, BlurObjectShowsTheBlurredPageUnderIt) {
  QImage page = doc.picture();
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 60; ++x) page.setPixelColor(x, y, ((x / 2 + y / 2) % 2) ? Qt::black : Qt::white);
  doc.setPicture(page);
  VectObject& blur = add(VectKind::Picture, 10, 10, 39, 39);
  blur.setPicture(MakeBlurPicture(page, blur.rect()));
  blur.setBrushStyle(VectFill::Clear);
  const QImage flat = FlattenVectDocument(doc);
  EXPECT_NEAR(flat.pixelColor(25, 25).lightness(), 128, 30) << "fine detail is gone";
  EXPECT_NEAR(flat.pixelColor(26, 25).lightness(), flat.pixelColor(25, 25).lightness(), 12);
  EXPECT_EQ(flat.pixelColor(50, 50), page.pixelColor(50, 50)) << "outside it the page is untouched";
}

// Without a page picture the result is a null image, whatever objects exist.
TEST(Flatten, NoPictureGivesNothing) {
  VectDocument doc;
  doc.addObject();
  EXPECT_TRUE(FlattenVectDocument(doc).isNull());
}

}  // namespace
}  // namespace lc
