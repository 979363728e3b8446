#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QWidget;

// Keeps the user from changing the book or closing the window while a long job runs and
// still lets the window's events through (it is redrawn, it scrolls, the progress window
// can be closed). While it lives, the window's commands are disabled, drops on it are
// refused and a close of it is ignored. Everything is put back when it goes.
class TCommandBlock : public QObject {
    Q_OBJECT

public:
    explicit TCommandBlock(QWidget* Window);
    ~TCommandBlock() override;

    // Blocks again what was enabled meanwhile (a change of the book updates the commands).
    void Reapply();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QPointer<QWidget> FWindow;
    QList<QPointer<QAction>> FDisabled;
};
