#pragma once

#include <QDialog>

class MovieView;
class QGroupBox;
class QPushButton;
class QScrollArea;
class QShowEvent;

// The editor's preview window: the book that the rendering pass has just laid out in the
// working folder's "Preview" folder, played by the viewer.
class TfrmPreview : public QDialog {
  Q_OBJECT

 public:
  // FWorkDir: the working folder, with trailing "/". Qt centres the window on `parent`,
  // which the caller gives as the main window.
  explicit TfrmPreview(const QString& FWorkDir, QWidget* parent = nullptr);

  QWidget* pnl1;
  QScrollArea* scrlbxTemplate;
  QWidget* pnl2;
  QGroupBox* grp1;
  MovieView* flsPreview;
  QPushButton* btnOK;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildForm();
  void FormCreate(const QString& FWorkDir);
  void FormShow();
  void btnOKClick();
};
