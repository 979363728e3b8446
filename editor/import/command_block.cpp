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
    Reapply();
    // Drops and closes reach the window's widgets from many places (the window system, the
    // close button, a drag from a file manager); one filter over the application sees them all.
    qApp->installEventFilter(this);
}

void TCommandBlock::Reapply()
{
    if (!FWindow)
        return;
    for (QAction* Action : FWindow->findChildren<QAction*>()) {
        if (Action->isEnabled()) {
            Action->setEnabled(false);
            FDisabled << Action;
        }
    }
}

TCommandBlock::~TCommandBlock()
{
    qApp->removeEventFilter(this);
    for (const QPointer<QAction>& Action : FDisabled)
        if (Action)
            Action->setEnabled(true);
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
