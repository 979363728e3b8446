#pragma once

#include <QMessageBox>
#include <QString>
#include <QTimer>

// Answers the next modal message box with `button` and keeps what it said.
class MessageBoxAnswer {
 public:
  explicit MessageBoxAnswer(QMessageBox::StandardButton button);

  bool shown = false;
  QString caption;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;

 private:
  QTimer timer_;
};
