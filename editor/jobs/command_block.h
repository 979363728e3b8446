#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QWidget;

// Keeps the user from changing the book or closing the window while a long job runs and
// still lets the window's own events through (it is redrawn and resized, its timers run) and
// every other window live (the progress window can be closed, a question answered). While it
// lives, the window's commands stay disabled (also those the window enables meanwhile), its
// widgets take no input (no key, click, drag, wheel or context menu reaches the description,
// the page list, the editor view or the effect controls), drops on it are refused and a close
// of it is ignored. When it goes, each command is enabled as it was, or as the window last
// asked meanwhile.
class TCommandBlock : public QObject {
  Q_OBJECT

 public:
  explicit TCommandBlock(QWidget* Window);
  ~TCommandBlock() override;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  struct TBlockedAction {
    QPointer<QAction> Action;
    bool Enabled;  // what it gets when the block ends
  };
  QPointer<QWidget> FWindow;
  QList<TBlockedAction> FActions;
};
