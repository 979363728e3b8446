#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace common {

// Places the form in the middle of its screen (the whole screen, not only the work area).
void CenterOnScreen(QWidget* form);

// Where a main window goes on a screen whose work area (the screen less the desktop's panels)
// is `area`: `Geometry` is the window without its frame, `Minimum` the smallest size it may
// take. `frame` is what the desktop adds around it (title bar, borders; nothing before the
// window was first shown). The window takes `size`, centred in the area with its frame;
// where the area is smaller, the window and its minimum give way to the area, so that no
// part of it lies under a panel or off the screen.
struct WindowPlace {
  QRect Geometry;
  QSize Minimum;
};
WindowPlace PlaceInWorkArea(const QRect& area, const QMargins& frame, QSize size, QSize minimum);

// Puts the window in the work area of its screen with PlaceInWorkArea, with the frame it has
// now, wanting `size` and at least `minimum`.
void FitInWorkArea(QWidget* window, QSize size, QSize minimum);

}  // namespace common
