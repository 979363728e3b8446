// The picture boxes of the settings window: a picture is shrunk to fit the box, never
// enlarged, and kept whole for whoever saves it.
#include "editor/widgets/picture_view.h"

#include <QImage>
#include <QRect>

#include <gtest/gtest.h>

namespace {

// Where the view shows pure red.
QRect RedArea(PictureView& view) {
  const QImage shot = view.grab().toImage();
  QRect area;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x)
      if (shot.pixelColor(x, y) == QColor(255, 0, 0)) area |= QRect(x, y, 1, 1);
  return area;
}

TEST(PictureViewTest, APictureIsShrunkToFitButNeverEnlarged) {
  PictureView view;
  view.resize(212, 112);  // 200 x 100 inside its margin
  const struct {
    QSize picture;
    QSize shown;
  } cases[] = {
      {{50, 20}, {50, 20}},
      {{800, 200}, {200, 50}},
      {{100, 400}, {25, 100}},
      {{200, 100}, {200, 100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture.width());
    QImage picture(c.picture, QImage::Format_RGB32);
    picture.fill(Qt::red);
    view.SetPicture(picture);
    const QRect shown = RedArea(view);
    // The smooth scaling may blend one row or column at the edges.
    EXPECT_NEAR(shown.width(), c.shown.width(), 2);
    EXPECT_NEAR(shown.height(), c.shown.height(), 2);
    EXPECT_NEAR(shown.center().x(), view.rect().center().x(), 1);
    EXPECT_NEAR(shown.center().y(), view.rect().center().y(), 1);
    EXPECT_EQ(view.Picture().size(), c.picture) << "the picture is kept at its own size";
  }
}

TEST(PictureViewTest, TransparentPartsShowWhiteAndAClearedViewShowsNoPicture) {
  PictureView view;
  view.resize(112, 112);
  QImage clear(40, 40, QImage::Format_ARGB32);
  clear.fill(Qt::transparent);
  view.SetPicture(clear);
  EXPECT_EQ(view.grab().toImage().pixelColor(56, 56), QColor(Qt::white));

  view.Clear();
  EXPECT_FALSE(view.HasPicture());
  const QColor background = view.grab().toImage().pixelColor(56, 56);
  EXPECT_NE(background, QColor(Qt::white));
  EXPECT_EQ(background.red(), background.blue()) << "the grey background";
}

}  // namespace
