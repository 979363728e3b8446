#include "common/window_helpers.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace common {

void CenterOnScreen(QWidget* form)
{
  QScreen* screen = form->screen() != nullptr ? form->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect area = screen->geometry();
  form->move(area.x() + (area.width() - form->width()) / 2, area.y() + (area.height() - form->height()) / 2);
}

}  // namespace common
