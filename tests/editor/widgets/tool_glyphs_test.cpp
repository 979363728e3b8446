// The glyphs of the image buttons are drawn by the program: each button shows one of its
// own, and the line-width buttons show strokes as thick as the widths they set.
#include "editor/widgets/tool_glyphs.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include <vector>

namespace {

QImage Drawn(const QIcon& icon) { return icon.pixmap(QSize(24, 24), 1.0).toImage(); }

TEST(ToolGlyphsTest, EveryGlyphDrawsSomethingOfItsOwn) {
  std::vector<QImage> drawn;
  for (int i = 0; i <= static_cast<int>(ToolGlyph::Copy); ++i) {
    SCOPED_TRACE(i);
    const QImage image = Drawn(ToolIcon(static_cast<ToolGlyph>(i)));
    ASSERT_EQ(image.size(), QSize(24, 24));
    bool inked = false;
    for (int y = 0; y < image.height() && !inked; ++y)
      for (int x = 0; x < image.width() && !inked; ++x) inked = image.pixelColor(x, y).alpha() > 0;
    EXPECT_TRUE(inked) << "an empty button";
    for (std::size_t other = 0; other < drawn.size(); ++other) EXPECT_NE(image, drawn[other]) << "like glyph " << other;
    drawn.push_back(image);
  }
}

TEST(ToolGlyphsTest, ALineWidthIconIsAsThickAsItsWidth) {
  for (const int width : {1, 2, 4, 8}) {
    SCOPED_TRACE(width);
    const QImage image = Drawn(LineWidthIcon(width));
    double thickness = 0;  // the ink down the middle column, antialiased rows counted by their share
    for (int y = 0; y < image.height(); ++y) thickness += image.pixelColor(12, y).alphaF();
    EXPECT_NEAR(thickness, width, 0.1);
  }
}

}  // namespace
