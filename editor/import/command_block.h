#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QWidget;

// Keeps the user from changing the book or closing the window while a long job runs and
// still lets the window's events through (it is redrawn, it scrolls, the progress window
// can be closed). While it lives, the window's commands stay disabled (also those the window
// enables meanwhile), drops on it are refused and a close of it is ignored. When it goes, each
// command is enabled as it was, or as the window last asked meanwhile.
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
