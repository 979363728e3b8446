#include "editor/widgets/click_list_box.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>

ClickListBox::ClickListBox(QWidget* parent) : QListWidget(parent) {
  viewport()->setMouseTracking(true);
  connect(this, &QListWidget::itemClicked, this, [this] { emit Click(); });
}

void ClickListBox::keyPressEvent(QKeyEvent* event) {
  const int before = currentRow();
  QListWidget::keyPressEvent(event);
  if (currentRow() != before) emit Click();
}

void ClickListBox::mouseMoveEvent(QMouseEvent* event) {
  QListWidget::mouseMoveEvent(event);
  emit MouseMove(event->position().toPoint());
}

// The list's own hint is shown wherever the pointer is, so that a handler that sets it
// from the item under the pointer makes the hint follow the pointer.
bool ClickListBox::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    if (toolTip().isEmpty())
      QToolTip::hideText();
    else
      QToolTip::showText(help->globalPos(), toolTip(), viewport());
    return true;
  }
  return QListWidget::viewportEvent(event);
}
