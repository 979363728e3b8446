#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

#include "editor/files/save_places.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class UserDialogs;

namespace editor {
class TcdSettings;
}

// "Publish": the output type, folder, file name, title and caption of a book. OK checks
// them, asks before an existing output is replaced and stores them in the settings; the
// main window's publish command then makes the output.
class TfrmPublish : public QDialog {
  Q_OBJECT

 public:
  using FolderOpener = std::function<void(const QString& folder)>;

  // `showFolder` opens a folder in the desktop's file manager. Qt centres the dialog over
  // `parent`, which the caller gives as the main window.
  TfrmPublish(editor::TcdSettings& settings, UserDialogs& dialogs, FolderOpener showFolder, QWidget* parent = nullptr);

  QGroupBox* grpoutputType;
  QLabel* imghtml;
  QLabel* img1;
  QLabel* img2;
  QRadioButton* rbhtml;
  QRadioButton* rbzip;
  QRadioButton* rbexe;
  QGroupBox* grp1;
  QLabel* lbl1;
  QLineEdit* edtSavePath;
  QPushButton* btnSelect;
  QPushButton* btn1;
  QLabel* lbl7;
  QLineEdit* edtFileName;
  QLabel* lblhtml;
  QGroupBox* grp2;
  QLabel* lblhtmltitle;
  QLineEdit* edtHtmlTitle;
  QPushButton* btnAdvanced;
  QLabel* lbl8;
  QLineEdit* edtflashcaption;
  QPushButton* btnOK;
  QPushButton* btnCancel;

  // Folders that publishing must never replace nor write into: the folder of the open
  // project's file and the working folder. An output in their place, and a save path inside
  // the working folder or a part of the open project, are refused with a message naming it.
  void KeepFolders(const TKeptPlaces& kept) { FKept = kept; }

  void ShowSettings();
  void rbhtmlClick();
  void btnSelectClick();
  void btn1Click();
  void btnAdvancedClick();
  void btnCancelClick();
  void btnOKClick();
  void StoreSettings();

 private:
  void BuildForm();
  // A warning about the edit's text; the edit takes the focus and the dialog stays open.
  void Refuse(int uiString, QLineEdit* edit);
  // The user may replace what lies at `target`; No puts the focus on `edit`. A target that
  // holds a kept folder is refused after the question, whatever the answer.
  bool MayReplace(const QString& target, QLineEdit* edit);

  editor::TcdSettings& FSettings;
  UserDialogs& FDialogs;
  FolderOpener FShowFolder;
  TKeptPlaces FKept;
};
