#pragma once

#include <QListWidget>
#include <QPoint>

// A list box that tells the user's own choices from the program's: Click comes when the
// user picks an item with the mouse or moves the selection with the keyboard, never when
// code sets the current row. MouseMove reports the pointer over the items.
class ClickListBox : public QListWidget {
  Q_OBJECT
 public:
  explicit ClickListBox(QWidget* parent = nullptr);

 signals:
  void Click();
  void MouseMove(QPoint pos);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  bool viewportEvent(QEvent* event) override;
};
