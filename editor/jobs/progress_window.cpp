/*
 * Keeps one shared progress window in a function-local static QPointer slot, so a window deleted
 * anywhere reads as none. ObtainProgressWindow creates it on demand, frmProgress only looks, and
 * FreeProgressWindow hides and deletes it so the next job builds a fresh one. Closing the window
 * sets FCancelled for the job to read, and the first showing centres it on its owner.
 */
#include "editor/jobs/progress_window.h"

#include "common/window_helpers.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>

namespace {

// A QPointer, so a window deleted by its owner or by aboutToQuit reads as null and the next
// ObtainProgressWindow makes a new one.
QPointer<TfrmProgress>& ProgressWindowSlot() {
  static QPointer<TfrmProgress> Slot;
  return Slot;
}

}  // namespace

TfrmProgress::TfrmProgress(QWidget* Owner)
    : QWidget(Owner, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      lbl1(new QLabel(QStringLiteral("Flash file is being generated, please wait ... ..."), this)),
      pbImport(new QProgressBar(this)),
      lblCaption(new QLabel(this)) {
  setObjectName(QStringLiteral("frmProgress"));
  setWindowTitle(QStringLiteral("Progress"));
  QFont Font(QStringLiteral("Tahoma"));
  Font.setPixelSize(11);
  setFont(Font);
  // The children below get absolute positions and no layout, so this size must stay in step with
  // their geometry.
  setFixedSize(404, 95);
  lbl1->setObjectName(QStringLiteral("lbl1"));
  lbl1->move(22, 13);
  pbImport->setObjectName(QStringLiteral("pbImport"));
  pbImport->setGeometry(24, 35, 356, 31);
  lblCaption->setObjectName(QStringLiteral("lblCaption"));
  lblCaption->setGeometry(24, 74, 356, 16);
  FCancelled = false;
  // Centred on the screen until its first showing centres it on its owner.
  common::CenterOnScreen(this);
  // Without an owner nothing else would free it when the program ends.
  if (!Owner) connect(qApp, &QCoreApplication::aboutToQuit, this, &QObject::deleteLater);
}

void TfrmProgress::closeEvent(QCloseEvent* Event) {
  // Closing counts as Cancel; accepting only hides the window, so the running job can still read
  // the flag.
  FCancelled = true;
  Event->accept();
}

void TfrmProgress::showEvent(QShowEvent* Event) {
  QWidget::showEvent(Event);
  // Owner-centring happens on the first showing only; later showings keep wherever the window was
  // moved.
  if (FPlaced) return;
  FPlaced = true;
  const QWidget* Owner = parentWidget() ? parentWidget()->window() : nullptr;
  // Example: owner frame centred at (800,500) and rect centre (201,47) moves the window to
  // (599,453). A hidden owner keeps the screen centring.
  if (Owner && Owner->isVisible()) move(Owner->frameGeometry().center() - rect().center());
}

TfrmProgress* frmProgress() { return ProgressWindowSlot(); }

TfrmProgress* ObtainProgressWindow(QWidget* Owner) {
  QPointer<TfrmProgress>& Slot = ProgressWindowSlot();
  // Owner is used only when no window exists; an existing window keeps its first owner.
  if (!Slot) Slot = new TfrmProgress(Owner);
  return Slot;
}

void FreeProgressWindow() {
  QPointer<TfrmProgress>& Slot = ProgressWindowSlot();
  if (!Slot) return;
  Slot->hide();
  // Deleting the object clears the QPointer slot, so frmProgress returns null afterwards.
  delete Slot.data();
}
