#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class UserDialogs;

namespace editor {
class TcdSettings;
}

// "Advanced Setting": the HTML page's meta data, or the EXE book's caption, icon and window
// mode, whichever the output type chosen in the publish dialog needs. The icon buttons
// change the settings at once; OK stores the rest and saves the settings.
class TfrmAdvanced : public QDialog {
  Q_OBJECT

 public:
  // `exeOutput`: the publish dialog's "*.exe" output type is selected. Qt centres the
  // dialog over `parent`, which the caller gives as the main window.
  TfrmAdvanced(editor::TcdSettings& settings, UserDialogs& dialogs, bool exeOutput, QWidget* parent = nullptr);

  QTabWidget* pgcsetting;
  QWidget* tshtmlSetting;
  QWidget* tsExeSetting;
  QLineEdit* edtHtmlTitle;
  QLineEdit* edtHtmlKeywords;
  QLineEdit* edtHtmlDescription;
  QGroupBox* grp1;
  QPlainTextEdit* mmoScripts;
  QLineEdit* edtCaption;
  QLabel* img1;
  QToolButton* btnOpen;
  QToolButton* btnDefault;
  QRadioButton* rbMax;
  QRadioButton* rbFullScreen;
  QRadioButton* rbCustomSize;
  QLineEdit* edtWidth;
  QLineEdit* edtHeight;
  QPushButton* btnok;
  QPushButton* btncancel;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildForm();
  void FillFromSettings();
  void StoreToSettings();
  void ShowSettingsPage(QWidget* sheet);
  void ShowIcon();
  void rbCustomSizeClick();
  void btnOpenClick();
  void btnDefaultClick();
  void btnokClick();
  bool CheckWindowSize();

  editor::TcdSettings& FSettings;
  UserDialogs& FDialogs;
  bool FExeOutput;
};
