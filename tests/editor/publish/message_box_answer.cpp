/*
 * Polls every 10 ms for a modal QMessageBox, records its caption, text and icon, then closes it
 * with the chosen button; this needs a running event loop.
 */
#include "message_box_answer.h"

#include <QApplication>

MessageBoxAnswer::MessageBoxAnswer(QMessageBox::StandardButton button) {
  timer_.setInterval(10);
  QObject::connect(&timer_, &QTimer::timeout, [this, button] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    shown = true;
    caption = box->windowTitle();
    text = box->text();
    icon = box->icon();
    timer_.stop();
    box->done(button);
  });
  timer_.start();
}
