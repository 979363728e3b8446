#include "editor/jobs/command_block.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QWidget>

TCommandBlock::TCommandBlock(QWidget* Window) : FWindow(Window) {
  if (!Window) return;
  for (QAction* Action : Window->findChildren<QAction*>()) {
    FActions.append({Action, Action->isEnabled()});
    Action->setEnabled(false);
    // The window's own updates run while the job handles events (a page chosen in the
    // list, the book replaced): what they enable is what the action gets back at the end,
    // not before.
    connect(Action, &QAction::enabledChanged, this, [this, Action](bool Enabled) {
      if (!Enabled) return;
      for (TBlockedAction& Blocked : FActions)
        if (Blocked.Action == Action) Blocked.Enabled = true;
      Action->setEnabled(false);
    });
  }
  // Drops and closes reach the window's widgets from many places (the window system, the
  // close button, a drag from a file manager); one filter over the application sees them all.
  qApp->installEventFilter(this);
}

TCommandBlock::~TCommandBlock() {
  qApp->removeEventFilter(this);
  for (const TBlockedAction& Blocked : FActions) {
    if (!Blocked.Action) continue;
    disconnect(Blocked.Action, nullptr, this, nullptr);
    Blocked.Action->setEnabled(Blocked.Enabled);
  }
}

bool TCommandBlock::eventFilter(QObject* Watched, QEvent* Event) {
  if (!FWindow || !Watched->isWidgetType()) return false;
  QWidget* Target = static_cast<QWidget*>(Watched);
  const bool InWindow = Target == FWindow || (FWindow->isAncestorOf(Target) && Target->window() == FWindow);
  if (!InWindow) return false;
  switch (Event->type()) {
    case QEvent::Close:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      Event->ignore();
      return true;
    // The job reads the book while the window handles its events: a typed description, a
    // page dragged to another place, an object drawn or moved, an effect or a time chosen
    // would change it under the job.
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
      Event->accept();
      return true;
    default:
      return false;
  }
}
