#include "editor/dialogs/attachments_dialog.h"

#include "common/run_in_app_folder.h"
#include "common/translate_form.h"
#include "common/ui_strings.h"
#include "editor/widgets/app_title.h"
#include "editor/widgets/named.h"
#include "platform/desktop_open.h"
#include "platform/ui/user_dialogs.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace {

// The preset alone passes IsWebAddress, since that match ignores case.
const QString kLinkPreset = QStringLiteral("Http://");

bool IsWebAddress(const QString& text) {
  return text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
         text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

}  // namespace

QString AttachmentTypeName(int index) { return index == 0 ? QStringLiteral("Link") : QStringLiteral("File"); }

QUrl AttachmentCheckTarget(const QString& path) {
  const QString trimmed = path.trimmed();
  // Relative paths would be taken from the program folder, which no user means here.
  if (!IsWebAddress(trimmed) && !QDir::isAbsolutePath(trimmed)) return {};
  const QUrl url = common::ResolveOpenTarget(trimmed.toStdString());
  // A web address without a host, such as a bare scheme, yields an empty URL.
  if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
    return url.host().isEmpty() ? QUrl() : url;
  // The file must exist as a regular file, so a folder or a missing path yields an empty URL.
  if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile()) return url;
  return {};
}

TfrmAttachments::TfrmAttachments(QWidget* owner, UserDialogs& dialogs)
    : QDialog(owner), FOpen(&platform::OpenWithDesktop), FDialogs(dialogs) {
  BuildForm();
  // Runs after BuildForm, once every child widget exists.
  FormCreate();
}

void TfrmAttachments::BuildForm() {
  setObjectName(QStringLiteral("frmAttachments"));
  setWindowTitle(QStringLiteral("Attachments"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setFont(QFont(QStringLiteral("Tahoma"), 8));
  setFixedSize(323, 246);

  grp1 = Named(new QGroupBox(this), "grp1");
  grp1->setGeometry(8, 4, 307, 194);
  lblTitle = Named(new QLabel(QStringLiteral("Title:"), grp1), "lblTitle");
  lblTitle->setGeometry(16, 24, 120, 16);
  edtTitle = Named(new QLineEdit(grp1), "edtTitle");
  edtTitle->setGeometry(16, 42, 275, 23);
  lblType = Named(new QLabel(QStringLiteral("Type:"), grp1), "lblType");
  lblType->setGeometry(16, 72, 120, 16);
  cbbType = Named(new QComboBox(grp1), "cbbType");
  cbbType->addItems({QStringLiteral("Link"), QStringLiteral("File")});
  cbbType->setGeometry(16, 90, 120, 23);
  lblPath = Named(new QLabel(QStringLiteral("Path:"), grp1), "lblPath");
  lblPath->setGeometry(16, 118, 120, 16);
  edtPath = Named(new QLineEdit(grp1), "edtPath");
  edtPath->setGeometry(16, 136, 205, 23);
  btnAdd = Named(new QPushButton(QStringLiteral("..."), grp1), "btnAdd");
  btnAdd->setGeometry(227, 136, 64, 23);
  btnCheck = Named(new QPushButton(QStringLiteral("Check"), grp1), "btnCheck");
  btnCheck->setGeometry(227, 164, 64, 23);
  lblTitle->setBuddy(edtTitle);
  lblType->setBuddy(cbbType);
  lblPath->setBuddy(edtPath);

  btnOK = Named(new QPushButton(QStringLiteral("OK"), this), "btnOK");
  btnOK->setGeometry(152, 210, 75, 25);
  btnOK->setDefault(true);
  btnCancel = Named(new QPushButton(QStringLiteral("Cancel"), this), "btnCancel");
  btnCancel->setGeometry(238, 210, 75, 25);
  // Only OK stays default, so Enter in a field presses OK even while another button has focus.
  for (QPushButton* button : {btnAdd, btnCheck, btnCancel}) button->setAutoDefault(false);

  // activated fires only on a user's choice, not on FormShow's setCurrentIndex, so FormShow sets
  // the buttons itself.
  connect(cbbType, &QComboBox::activated, this, &TfrmAttachments::cbbTypeChange);
  connect(btnAdd, &QPushButton::clicked, this, &TfrmAttachments::btnAddClick);
  connect(btnCheck, &QPushButton::clicked, this, &TfrmAttachments::btnCheckClick);
  connect(btnOK, &QPushButton::clicked, this, &TfrmAttachments::btnOKClick);
  connect(btnCancel, &QPushButton::clicked, this, &TfrmAttachments::btnCancelClick);
}

void TfrmAttachments::FormCreate() { common::TranslateForm(this, common::LanguageFile); }

void TfrmAttachments::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Shows from the window system, such as restoring a minimised window, keep what the user typed;
  // only the program's own show resets the fields.
  if (!event->spontaneous()) FormShow();
}

void TfrmAttachments::FormShow() {
  cbbType->setCurrentIndex(0);
  edtPath->setText(kLinkPreset);
  btnAdd->hide();
  // Check takes the browse button's place, so both sit on one spot and later only one of them is
  // shown.
  btnCheck->move(btnAdd->pos());
  btnCheck->show();
}

void TfrmAttachments::cbbTypeChange() {
  // Switching type throws the typed path away: a file starts empty, a link starts again from the
  // preset.
  if (cbbType->currentIndex() != 0) {
    btnAdd->show();
    btnCheck->hide();
    edtPath->clear();
  } else {
    btnAdd->hide();
    btnCheck->show();
    edtPath->setText(kLinkPreset);
  }
  edtPath->setFocus();
}

void TfrmAttachments::btnAddClick() {
  FileDialogRequest request;
  request.Filter = QStringLiteral("All File(*.*)|*.*");
  const QStringList chosen = FDialogs.OpenFileNames(this, request);
  // Only the first chosen file is taken, as an absolute path.
  if (!chosen.isEmpty()) edtPath->setText(QFileInfo(chosen.front()).absoluteFilePath());
}

void TfrmAttachments::btnCheckClick() {
  // A blank path is ignored without a warning.
  if (edtPath->text().trimmed().isEmpty()) return;
  // Only web pages and documents are opened, never a program; what cannot be opened is
  // said, as no desktop shell reports it here.
  const QUrl target = AttachmentCheckTarget(edtPath->text());
  if (target.isEmpty() || !FOpen || !FOpen(target))
    FDialogs.ShowMessage(this, QString::fromStdString(common::UiStrings[27]), QString::fromUtf8(kAppTitle),
                         MessageButtons::Ok, MessageIcon::Warning);
}

void TfrmAttachments::btnOKClick() {
  if (CheckTitle() && CheckPath()) accept();
}

void TfrmAttachments::btnCancelClick() { reject(); }

// Always false, so it can end an || chain in the checks below; focus goes to the refused field.
bool TfrmAttachments::Refuse(int uiString, QLineEdit* field) {
  FDialogs.ShowMessage(this, QString::fromStdString(common::UiStrings[uiString]), QString::fromUtf8(kAppTitle),
                       MessageButtons::Ok, MessageIcon::Warning);
  field->setFocus();
  return false;
}

// Blanks count as a title and the preset counts as a path: the user may mean them.
bool TfrmAttachments::CheckTitle() { return !edtTitle->text().isEmpty() || Refuse(26, edtTitle); }

bool TfrmAttachments::CheckPath() { return !edtPath->text().isEmpty() || Refuse(27, edtPath); }

QString TfrmAttachments::TypeName() const { return AttachmentTypeName(cbbType->currentIndex()); }
