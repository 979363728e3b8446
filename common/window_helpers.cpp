/*
 * Positions top-level windows, either centred on the whole screen or fitted into the available
 * area of their screen. FitInWorkArea measures the current frame and passes it to the pure
 * calculation PlaceInWorkArea. It then sets the minimum size before the geometry, so an older,
 * larger minimum cannot hold the new geometry up.
 */
#include "common/window_helpers.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace common {

void CenterOnScreen(QWidget* form) {
  // Falls back to the primary screen for a widget that is not yet on one; with no screen at all
  // nothing moves.
  QScreen* screen = form->screen() != nullptr ? form->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect area = screen->geometry();
  form->move(area.x() + (area.width() - form->width()) / 2, area.y() + (area.height() - form->height()) / 2);
}

WindowPlace PlaceInWorkArea(const QRect& area, const QMargins& frame, QSize size, QSize minimum) {
  // qMax(1, ...) keeps the room positive even when the frame is wider than the area.
  const QSize room(qMax(1, area.width() - frame.left() - frame.right()),
                   qMax(1, area.height() - frame.top() - frame.bottom()));
  WindowPlace place;
  place.Minimum = minimum.boundedTo(room);
  // Example: area 1000x700, no frame, size 800x600, minimum 900x500: the minimum stays 900x500,
  // taken is 900x600, and the corner is at (50, 50).
  const QSize taken = size.expandedTo(place.Minimum).boundedTo(room);
  // Centres the framed outline, then steps in by the left and top frame so that Geometry is the
  // client rectangle.
  const QPoint corner(area.x() + (area.width() - taken.width() - frame.left() - frame.right()) / 2 + frame.left(),
                      area.y() + (area.height() - taken.height() - frame.top() - frame.bottom()) / 2 + frame.top());
  place.Geometry = QRect(corner, taken);
  return place;
}

void FitInWorkArea(QWidget* window, QSize size, QSize minimum) {
  QScreen* screen = window->screen() != nullptr ? window->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect outer = window->frameGeometry();
  const QRect inner = window->geometry();
  // Frame margins are known only once the window is shown; a hidden window counts with none.
  const QMargins frame = window->isVisible() ? QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                                                        outer.right() - inner.right(), outer.bottom() - inner.bottom())
                                             : QMargins();
  const WindowPlace place = PlaceInWorkArea(screen->availableGeometry(), frame, size, minimum);
  window->setMinimumSize(place.Minimum);
  window->setGeometry(place.Geometry);
}

}  // namespace common
