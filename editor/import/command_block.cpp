#include "editor/import/command_block.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QWidget>

TCommandBlock::TCommandBlock(QWidget* Window)
    : FWindow(Window)
{
    if (!Window)
        return;
    for (QAction* Action : Window->findChildren<QAction*>()) {
        FActions.append({Action, Action->isEnabled()});
        Action->setEnabled(false);
        // The window's own updates run while the job handles events (a page chosen in the
        // list, the book replaced): what they enable is what the action gets back at the end,
        // not before.
        connect(Action, &QAction::enabledChanged, this, [this, Action](bool Enabled) {
            if (!Enabled)
                return;
            for (TBlockedAction& Blocked : FActions)
                if (Blocked.Action == Action)
                    Blocked.Enabled = true;
            Action->setEnabled(false);
        });
    }
    // Drops and closes reach the window's widgets from many places (the window system, the
    // close button, a drag from a file manager); one filter over the application sees them all.
    qApp->installEventFilter(this);
}

TCommandBlock::~TCommandBlock()
{
    qApp->removeEventFilter(this);
    for (const TBlockedAction& Blocked : FActions) {
        if (!Blocked.Action)
            continue;
        disconnect(Blocked.Action, nullptr, this, nullptr);
        Blocked.Action->setEnabled(Blocked.Enabled);
    }
}

bool TCommandBlock::eventFilter(QObject* Watched, QEvent* Event)
{
    if (!FWindow || !Watched->isWidgetType())
        return false;
    QWidget* Target = static_cast<QWidget*>(Watched);
    const bool InWindow = Target == FWindow || (FWindow->isAncestorOf(Target) && Target->window() == FWindow);
    if (!InWindow)
        return false;
    switch (Event->type()) {
    case QEvent::Close:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        Event->ignore();
        return true;
    default:
        return false;
    }
}
