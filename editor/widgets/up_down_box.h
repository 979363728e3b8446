#pragma once

#include <QSpinBox>

// A number edit with up and down buttons that reports a step (button, arrow key, wheel)
// as Click, apart from typing into the edit and from code setting the value.
class UpDownBox : public QSpinBox {
  Q_OBJECT
 public:
  explicit UpDownBox(QWidget* parent = nullptr);

  void stepBy(int steps) override;

 signals:
  void Click();
};
