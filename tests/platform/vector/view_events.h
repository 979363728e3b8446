#pragma once

#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

// Mouse input delivered straight to a widget, with the buttons held and the keys
// pressed as the case says, so that a test does not depend on a window system's
// idea of where the pointer is.
namespace view_events {

inline void Send(QWidget* target, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held,
                 Qt::KeyboardModifiers keys = Qt::NoModifier) {
  QMouseEvent event(type, at, target->mapToGlobal(at), button, held, keys);
  QApplication::sendEvent(target, &event);
}

inline void Press(QWidget* w, QPointF at, Qt::MouseButton button = Qt::LeftButton,
                  Qt::KeyboardModifiers keys = Qt::NoModifier) {
  Send(w, QEvent::MouseButtonPress, at, button, button, keys);
}

inline void Move(QWidget* w, QPointF at, Qt::MouseButtons held = Qt::LeftButton) {
  Send(w, QEvent::MouseMove, at, Qt::NoButton, held);
}

inline void Release(QWidget* w, QPointF at, Qt::MouseButton button = Qt::LeftButton) {
  Send(w, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
}

inline void Drag(QWidget* w, QPointF from, QPointF to, Qt::KeyboardModifiers keys = Qt::NoModifier) {
  Press(w, from, Qt::LeftButton, keys);
  Move(w, (from + to) / 2);
  Move(w, to);
  Release(w, to);
}

inline void Click(QWidget* w, QPointF at) {
  Press(w, at);
  Release(w, at);
}

inline void DoubleClick(QWidget* w, QPointF at) {
  Click(w, at);
  Send(w, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
  Release(w, at);
}

inline void Wheel(QWidget* w, QPointF at, int steps, Qt::KeyboardModifiers keys) {
  QWheelEvent event(at, w->mapToGlobal(at), QPoint(), QPoint(0, 120 * steps), Qt::NoButton, keys, Qt::NoScrollPhase,
                    false);
  QApplication::sendEvent(w, &event);
}

inline void ContextMenu(QWidget* w, QPoint at) {
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, w->mapToGlobal(at));
  QApplication::sendEvent(w, &event);
}

}  // namespace view_events
