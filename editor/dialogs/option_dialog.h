#pragma once

#include <QDialog>
#include <QImage>

#include <optional>

class PictureView;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QShowEvent;
class QTabWidget;
class QToolButton;
class UserDialogs;

namespace editor {
class TcdSettings;
}

// "Option": the company logo and its web site, the presenter's name, e-mail address, web
// site, information and photo, and which parts the viewer shows. The logo and photo
// buttons change the settings at once; OK stores the rest, saves the settings and writes
// the resized logo and photo into the working folder as "logo.jpg" and "author.jpg".
class TfrmOption : public QDialog {
  Q_OBJECT

 public:
  // programFolder (with trailing "/") holds Default/ and Templates/; logoDir is the
  // working folder's logo folder. Qt centres the dialog on `parent`, which the caller
  // gives as the main window.
  TfrmOption(editor::TcdSettings& settings, UserDialogs& dialogs, const QString& programFolder, const QString& logoDir,
             QWidget* parent = nullptr);

  QTabWidget* pgc1;
  QWidget* tslogo;
  QWidget* tsPresenters;
  QWidget* tstemplate;

  QGroupBox* grpPreview;
  PictureView* ievLogoPreview;
  QToolButton* btnadd;
  QLabel* lb1;
  QLineEdit* edtCompanywebsite;
  QLineEdit* edtWidth;
  QLineEdit* edtHeight;

  QLabel* lblName;
  QLineEdit* edtname;
  QLabel* lblEmail;
  QLineEdit* edtEmail;
  QLabel* lblWebSite;
  QLineEdit* edtpresenterwebsite;
  QLabel* lblInfo;
  QPlainTextEdit* mmoInfo;
  QGroupBox* grpPhoto;
  PictureView* ievPhoto;
  QPushButton* btnbrowse;
  QPushButton* btnremove;

  QCheckBox* chkLogo;
  QCheckBox* chkauthorinfo;
  QCheckBox* chkSlideList;
  QLabel* imgTemplate;

  QPushButton* btnOK;
  QPushButton* btncancel;

  // The photo view holds a picture that OK saves as "author.jpg".
  bool FHasPhoto = false;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildForm();
  QWidget* BuildLogoSheet();
  QWidget* BuildPresenterSheet();
  QWidget* BuildTemplateSheet();

  void FormShow();
  void btnaddClick();
  void btnbrowseClick();
  void btnremoveClick();
  void chkLogoClick();
  void btnOKClick();
  void btncancelClick();

  void FillFromSettings();
  void StoreToSettings();
  void ShowTemplatePicture();
  void SaveLogo();
  void SavePhoto();

  struct TPickedPicture {
    QString Path;
    QImage Picture;
  };
  // The picture file the user picks, read; nothing when the user cancels, or after
  // telling the user why the file cannot be read. The settings take a path only once
  // its picture has been read: a file that cannot be read must not replace one that works.
  std::optional<TPickedPicture> PickPicture(const char* filter);
  // The picture of `name` when it can be read, else the program's default picture.
  QImage StoredOrDefault(const std::string& name, const char* defaultName) const;
  QString AppFile(const QString& name) const { return FProgramFolder + name; }
  QString LogoFile(const char* name) const;

  editor::TcdSettings& FSettings;
  UserDialogs& FDialogs;
  QString FProgramFolder;
  QString FLogoDir;
};
