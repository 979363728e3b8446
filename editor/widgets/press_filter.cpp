/*
 * The filter is the watched object's child, so it is destroyed with it. Each press calls the
 * routine, and returning the base result lets the event pass on.
 */
#include "editor/widgets/press_filter.h"

#include <QEvent>

PressFilter::PressFilter(QObject* watched, std::function<void()> pressed)
    : QObject(watched), FPressed(std::move(pressed)) {
  watched->installEventFilter(this);
}

bool PressFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress && FPressed) FPressed();
  return QObject::eventFilter(watched, event);
}
