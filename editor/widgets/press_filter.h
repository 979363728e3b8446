#pragma once

#include <QObject>

#include <functional>

// Runs a routine when a mouse button is pressed on the watched widget, for controls
// that have no click of their own (the colour swatches).
class PressFilter : public QObject {
 public:
  PressFilter(QObject* watched, std::function<void()> pressed);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void()> FPressed;
};
