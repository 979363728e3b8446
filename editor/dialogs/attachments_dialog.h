#pragma once

#include <QDialog>
#include <QString>
#include <QUrl>

#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class UserDialogs;

// "Attachments": asks for one reference of the book, a web link or a file, by title,
// type and path. After OK the caller reads the three fields; the type by `TypeName()`.
class TfrmAttachments : public QDialog {
  Q_OBJECT
 public:
  // Qt centres the dialog over `owner`, which the caller gives as the main window.
  TfrmAttachments(QWidget* owner, UserDialogs& dialogs);

  void FormCreate();
  void FormShow();
  void cbbTypeChange();
  void btnAddClick();
  void btnCheckClick();
  void btnOKClick();
  void btnCancelClick();
  bool CheckTitle();
  bool CheckPath();

  // "Link" or "File" by the chosen item, whatever texts a language file gave the list.
  QString TypeName() const;

  // Where Check hands the link or document; the desktop's default handler unless
  // someone (a test) says otherwise.
  std::function<bool(const QUrl&)> FOpen;

  QGroupBox* grp1 = nullptr;
  QLabel* lblTitle = nullptr;
  QLineEdit* edtTitle = nullptr;
  QLabel* lblType = nullptr;
  QComboBox* cbbType = nullptr;
  QLabel* lblPath = nullptr;
  QLineEdit* edtPath = nullptr;
  QPushButton* btnAdd = nullptr;
  QPushButton* btnCheck = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildForm();
  bool Refuse(int uiString, QLineEdit* field);

  UserDialogs& FDialogs;
};

// The type name of an item of the type list: item 0 is a link, any other a file.
QString AttachmentTypeName(int index);

// What Check may open for a typed path: an http or https address, or an existing
// file given by its full path that is not a program. Empty for anything else.
QUrl AttachmentCheckTarget(const QString& path);
