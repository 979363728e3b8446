/*
 * Builds the "Option" dialog from three tab sheets and fills its fields from TcdSettings at
 * construction. Each show the program makes loads the logo and photo previews, taking the stored
 * picture or else the program's default, and the template sample. Picking a logo or photo writes
 * its path into the settings at once. OK checks the e-mail address, stores the fields, saves the
 * settings, then writes resized copies of the previews into the logo folder. FHasPhoto decides
 * whether OK writes "author.jpg" or deletes it.
 */
#include "editor/dialogs/option_dialog.h"

#include "common/translate_form.h"
#include "common/ui_strings.h"
#include "editor/dialogs/option_rules.h"
#include "editor/settings/cd_settings.h"
#include "editor/widgets/picture_view.h"
#include "platform/imaging/hermite_resample.h"
#include "platform/imaging/picture_file.h"
#include "platform/ui/user_dialogs.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace {

// Indices into common::UiStrings, read with at(), so an index past the table throws.
constexpr int kRefusedEmail = 36;
constexpr int kCaption = 14;

// Description and patterns are joined by "|", the form FileDialogRequest::Filter takes here.
const char kLogoFilter[] =
    "Image File(*.jpg,*.bmp,*.tiff,*.tif,*.gif,*.ico,*.png)|*.jpg;*.bmp;*tiff;*.gif;*.tif;*.ico;*.png";
const char kPhotoFilter[] = "Image File(*.jpg,*.bmp,*.gif,*.png)|*.jpg;*.bmp;*.gif;*.png";

template <class T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(QLatin1String(name));
  return widget;
}

QString Text(const std::string& value) { return QString::fromStdString(value); }

// Hands back the edit, and the label through `label`; both stay unparented until the form layout
// is set on a sheet.
QLineEdit* AddEdit(QFormLayout* form, QLabel*& label, const char* labelName, const QString& caption, const char* name) {
  label = Named(new QLabel(caption), labelName);
  auto* edit = Named(new QLineEdit, name);
  label->setBuddy(edit);
  form->addRow(label, edit);
  return edit;
}

}  // namespace

TfrmOption::TfrmOption(editor::TcdSettings& settings, UserDialogs& dialogs, const QString& programFolder,
                       const QString& logoDir, QWidget* parent)
    : QDialog(parent), FSettings(settings), FDialogs(dialogs), FProgramFolder(programFolder), FLogoDir(logoDir) {
  BuildForm();
  // FormCreate
  common::TranslateForm(this, common::LanguageFile);
  FillFromSettings();
  FHasPhoto = false;
}

void TfrmOption::BuildForm() {
  setObjectName(QStringLiteral("frmOption"));
  setWindowTitle(QStringLiteral("Option"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  // Only the family changes; the point size stays the system's.
  setFont(QFont(QStringLiteral("Tahoma"), font().pointSize()));
  setFixedSize(455, 393);

  pgc1 = Named(new QTabWidget, "pgc1");
  tslogo = BuildLogoSheet();
  tsPresenters = BuildPresenterSheet();
  tstemplate = BuildTemplateSheet();
  pgc1->addTab(tslogo, QStringLiteral("Company Logo"));
  pgc1->addTab(tsPresenters, QStringLiteral("Presenter"));
  pgc1->addTab(tstemplate, QStringLiteral("Template"));

  btnOK = Named(new QPushButton(QStringLiteral("OK")), "btnOK");
  btnOK->setDefault(true);
  btncancel = Named(new QPushButton(QStringLiteral("Cancel")), "btncancel");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnOK);
  buttons->addWidget(btncancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pgc1, 1);
  layout->addLayout(buttons);

  // These connections come after the Build*Sheet calls, which create the buttons and boxes.
  connect(btnadd, &QToolButton::clicked, this, &TfrmOption::btnaddClick);
  connect(btnbrowse, &QPushButton::clicked, this, &TfrmOption::btnbrowseClick);
  connect(btnremove, &QPushButton::clicked, this, &TfrmOption::btnremoveClick);
  // The boxes also report changes made by the program, as FillFromSettings needs.
  for (QCheckBox* box : {chkLogo, chkauthorinfo, chkSlideList})
    connect(box, &QCheckBox::toggled, this, &TfrmOption::chkLogoClick);
  connect(btnOK, &QPushButton::clicked, this, &TfrmOption::btnOKClick);
  connect(btncancel, &QPushButton::clicked, this, &TfrmOption::btncancelClick);
}

QWidget* TfrmOption::BuildLogoSheet() {
  auto* sheet = Named(new QWidget, "tslogo");
  grpPreview = Named(new QGroupBox(QStringLiteral("Preview")), "grpPreview");
  ievLogoPreview = Named(new PictureView, "ievLogoPreview");
  btnadd = Named(new QToolButton, "btnadd");
  btnadd->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
  btnadd->setAutoRaise(true);
  auto* preview = new QHBoxLayout(grpPreview);
  preview->addWidget(ievLogoPreview, 1);
  preview->addWidget(btnadd, 0, Qt::AlignTop);

  auto* form = new QFormLayout;
  edtCompanywebsite = AddEdit(form, lb1, "lb1", QStringLiteral("Company web site:"), "edtCompanywebsite");
  // The picked logo's own size, kept for the settings; never shown.
  edtWidth = Named(new QLineEdit(sheet), "edtWidth");
  edtHeight = Named(new QLineEdit(sheet), "edtHeight");
  edtWidth->hide();
  edtHeight->hide();

  auto* layout = new QVBoxLayout(sheet);
  layout->addWidget(grpPreview, 1);
  layout->addLayout(form);
  return sheet;
}

QWidget* TfrmOption::BuildPresenterSheet() {
  auto* sheet = Named(new QWidget, "tsPresenters");
  auto* form = new QFormLayout;
  edtname = AddEdit(form, lblName, "lblName", QStringLiteral("Name:"), "edtname");
  edtEmail = AddEdit(form, lblEmail, "lblEmail", QStringLiteral("E-mail:"), "edtEmail");
  edtpresenterwebsite = AddEdit(form, lblWebSite, "lblWebSite", QStringLiteral("Web site:"), "edtpresenterwebsite");
  lblInfo = Named(new QLabel(QStringLiteral("Info:")), "lblInfo");
  mmoInfo = Named(new QPlainTextEdit, "mmoInfo");
  mmoInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  lblInfo->setBuddy(mmoInfo);
  form->addRow(lblInfo, mmoInfo);

  grpPhoto = Named(new QGroupBox(QStringLiteral("Photo")), "grpPhoto");
  ievPhoto = Named(new PictureView, "ievPhoto");
  ievPhoto->setMinimumSize(120, 150);
  btnbrowse = Named(new QPushButton(QStringLiteral("Browse...")), "btnbrowse");
  btnremove = Named(new QPushButton(QStringLiteral("Remove")), "btnremove");
  auto* photo = new QVBoxLayout(grpPhoto);
  photo->addWidget(ievPhoto, 1);
  photo->addWidget(btnbrowse);
  photo->addWidget(btnremove);

  auto* layout = new QHBoxLayout(sheet);
  layout->addLayout(form, 1);
  layout->addWidget(grpPhoto);
  return sheet;
}

QWidget* TfrmOption::BuildTemplateSheet() {
  auto* sheet = Named(new QWidget, "tstemplate");
  chkLogo = Named(new QCheckBox(QStringLiteral("Logo")), "chkLogo");
  chkauthorinfo = Named(new QCheckBox(QStringLiteral("Author Info")), "chkauthorinfo");
  chkSlideList = Named(new QCheckBox(QStringLiteral("Slide List")), "chkSlideList");
  // They are checked before the toggled connections exist, so this fires no template update;
  // FillFromSettings later emits toggled for each value that differs.
  for (QCheckBox* box : {chkLogo, chkauthorinfo, chkSlideList}) box->setChecked(true);
  imgTemplate = Named(new QLabel, "imgTemplate");
  // The label does not scale, so a template picture shows at its own size, centred.
  imgTemplate->setFixedSize(296, 240);
  imgTemplate->setAlignment(Qt::AlignCenter);

  auto* boxes = new QVBoxLayout;
  boxes->addWidget(chkLogo);
  boxes->addWidget(chkauthorinfo);
  boxes->addWidget(chkSlideList);
  boxes->addStretch(1);
  auto* layout = new QHBoxLayout(sheet);
  layout->addLayout(boxes, 1);
  layout->addWidget(imgTemplate, 0, Qt::AlignTop);
  return sheet;
}

void TfrmOption::FillFromSettings() {
  edtCompanywebsite->setText(Text(FSettings.LogoWebSite));
  edtWidth->setText(QString::number(FSettings.LogoWidth));
  edtHeight->setText(QString::number(FSettings.LogoHeight));
  edtname->setText(Text(FSettings.PresenterName));
  edtEmail->setText(Text(FSettings.PresenterEmail));
  edtpresenterwebsite->setText(Text(FSettings.PresenterWebSite));
  mmoInfo->setPlainText(Text(FSettings.PresenterInfo));
  chkLogo->setChecked(FSettings.ShowLogo);
  chkauthorinfo->setChecked(FSettings.ShowAuthorInfo);
  chkSlideList->setChecked(FSettings.ShowSlideList);
}

void TfrmOption::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

void TfrmOption::FormShow() {
  pgc1->setCurrentIndex(0);
  ievLogoPreview->SetPicture(StoredOrDefault(FSettings.LogoName, "Default/logo.jpg"));
  // Each show counts as having a photo, even the default one, so OK saves whatever the view holds;
  // SavePhoto writes nothing when no picture could be read.
  FHasPhoto = true;
  ievPhoto->SetPicture(StoredOrDefault(FSettings.PresenterPhotoName, "Default/author.jpg"));
  ShowTemplatePicture();
}

QImage TfrmOption::StoredOrDefault(const std::string& name, const char* defaultName) const {
  // A stored picture that has gone or cannot be read any more is treated alike.
  for (const QString& path : {Text(name), AppFile(QLatin1String(defaultName))}) {
    if (path.isEmpty() || !QFile::exists(path)) continue;
    try {
      return lc::LoadPicture(path);
    } catch (const std::exception&) {
    }
  }
  return QImage();
}

std::optional<TfrmOption::TPickedPicture> TfrmOption::PickPicture(const char* filter) {
  const QStringList chosen =
      FDialogs.OpenFileNames(this, FileDialogRequest{QString(), QString(), QString(), QString(), filter, false});
  if (chosen.isEmpty()) return std::nullopt;
  try {
    // Only the first chosen file is used.
    return TPickedPicture{chosen.first(), lc::LoadPicture(chosen.first())};
  } catch (const std::exception& error) {
    FDialogs.ShowMessage(this, QString::fromUtf8(error.what()), Text(common::UiStrings.at(kCaption)),
                         MessageButtons::Ok, MessageIcon::Warning);
    return std::nullopt;
  }
}

void TfrmOption::btnaddClick() {
  const std::optional<TPickedPicture> picked = PickPicture(kLogoFilter);
  if (!picked) return;
  // The path goes into the settings before OK, so Cancel does not undo it.
  FSettings.LogoName = picked->Path.toStdString();
  ievLogoPreview->SetPicture(picked->Picture);
  // The hidden fields take the picture's own size; StoreToSettings copies them into the settings
  // on OK.
  edtWidth->setText(QString::number(picked->Picture.width()));
  edtHeight->setText(QString::number(picked->Picture.height()));
}

void TfrmOption::btnbrowseClick() {
  const std::optional<TPickedPicture> picked = PickPicture(kPhotoFilter);
  if (!picked) return;
  FSettings.PresenterPhotoName = picked->Path.toStdString();
  ievPhoto->SetPicture(picked->Picture);
  FHasPhoto = true;
}

void TfrmOption::btnremoveClick() {
  // The path is cleared at once, but "author.jpg" is deleted only when OK is pressed.
  FHasPhoto = false;
  FSettings.PresenterPhotoName.clear();
  ievPhoto->Clear();
}

void TfrmOption::chkLogoClick() { ShowTemplatePicture(); }

void TfrmOption::ShowTemplatePicture() {
  const QString path =
      AppFile(TemplatePictureName(chkLogo->isChecked(), chkauthorinfo->isChecked(), chkSlideList->isChecked()));
  // Only a sample of the layout: without its file the box is left empty.
  QPixmap picture;
  if (!picture.load(path)) picture = QPixmap();
  imgTemplate->setPixmap(picture);
}

void TfrmOption::btnOKClick() {
  const QString email = edtEmail->text();
  // An empty address is allowed; only a typed one is checked.
  if (!email.isEmpty() && !IsValidEmail(email)) {
    FDialogs.ShowMessage(this, Text(common::UiStrings.at(kRefusedEmail)), Text(common::UiStrings.at(kCaption)),
                         MessageButtons::Ok, MessageIcon::Warning);
    // The field may be on a tab the user is not looking at.
    pgc1->setCurrentWidget(tsPresenters);
    edtEmail->setFocus();
    return;
  }
  // Settings are saved before the pictures are written, so if a picture cannot be written the
  // settings stay saved and the dialog stays open.
  try {
    StoreToSettings();
    SaveLogo();
    if (FHasPhoto)
      SavePhoto();
    else
      // A removed photo must not live on in the book: without the dialog's copy the
      // book shows the default picture.
      QFile::remove(LogoFile("author.jpg"));
  } catch (const std::exception& error) {
    FDialogs.ShowMessage(this, QString::fromUtf8(error.what()), Text(common::UiStrings.at(kCaption)),
                         MessageButtons::Ok, MessageIcon::Error);
    return;
  }
  // Accepted only when storing and writing all succeeded.
  done(QDialog::Accepted);
}

void TfrmOption::btncancelClick() { done(QDialog::Rejected); }

void TfrmOption::StoreToSettings() {
  FSettings.LogoWebSite = WebSiteWithScheme(edtCompanywebsite->text()).toStdString();
  bool ok = false;
  // toInt sets `ok` on each call, so one variable serves both; text that is not a number keeps the
  // old setting.
  if (const int width = edtWidth->text().toInt(&ok); ok) FSettings.LogoWidth = width;
  if (const int height = edtHeight->text().toInt(&ok); ok) FSettings.LogoHeight = height;
  FSettings.PresenterName = edtname->text().toStdString();
  FSettings.PresenterEmail = edtEmail->text().toStdString();
  FSettings.PresenterWebSite = WebSiteWithScheme(edtpresenterwebsite->text()).toStdString();
  FSettings.PresenterInfo = mmoInfo->toPlainText().toStdString();
  FSettings.ShowLogo = chkLogo->isChecked();
  FSettings.ShowAuthorInfo = chkauthorinfo->isChecked();
  FSettings.ShowSlideList = chkSlideList->isChecked();
  FSettings.SaveSettings();
}

QString TfrmOption::LogoFile(const char* name) const { return QDir(FLogoDir).filePath(QLatin1String(name)); }

void TfrmOption::SaveLogo() {
  // Without a picture (not even the program's default) there is nothing to write; the
  // book then takes the default logo when it is rendered.
  const QImage& picture = ievLogoPreview->Picture();
  if (picture.isNull()) return;
  // LogoSize keeps a picture inside 300 by 200 when it reaches a limit: 250×180 stays as it is,
  // while 600×400 is brought to width 300 with its height scaled by lc::ScaledSide.
  lc::SavePicture(lc::ResampleHermite(picture, LogoSize(picture.size())), LogoFile("logo.jpg"));
}

void TfrmOption::SavePhoto() {
  const QImage& picture = ievPhoto->Picture();
  if (picture.isNull()) return;
  // PhotoSize caps both sides at 300: a 200×400 upright photo gets height 300 and a scaled width,
  // while 250×250 is left unchanged.
  lc::SavePicture(lc::ResampleHermite(picture, PhotoSize(picture.size())), LogoFile("author.jpg"));
}
