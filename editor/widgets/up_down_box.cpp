/*
 * Forwards each step to the spin box and only then emits Click, so listeners see the new value.
 */
#include "editor/widgets/up_down_box.h"

UpDownBox::UpDownBox(QWidget* parent) : QSpinBox(parent) {}

void UpDownBox::stepBy(int steps) {
  QSpinBox::stepBy(steps);
  emit Click();
}
