#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

// The small progress window of long editor jobs (PDF conversion, preview, publishing). It
// stays on top and does not block the main window; closing it hides it and asks the running
// job to stop.
class TfrmProgress : public QWidget {
  Q_OBJECT

 public:
  // Owner: the window it is centred on when first shown; it lives as long as that window.
  explicit TfrmProgress(QWidget* Owner = nullptr);

  QLabel* lbl1;
  QProgressBar* pbImport;
  QLabel* lblCaption;
  // Set when the user closes the window; the conversion reads it as a request to cancel.
  bool FCancelled = false;

 protected:
  void closeEvent(QCloseEvent* Event) override;
  void showEvent(QShowEvent* Event) override;

 private:
  bool FPlaced = false;
};

// There is at most one progress window at a time, shared by every job that shows progress.
// The one that exists, or none.
TfrmProgress* frmProgress();
// The one that exists, else a new one for Owner.
TfrmProgress* ObtainProgressWindow(QWidget* Owner);
// For a job that ends normally: hides and frees the window; the next job makes a new one.
void FreeProgressWindow();
