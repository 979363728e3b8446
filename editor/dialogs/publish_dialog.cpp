/*
 * Lays out the publish dialog in code, shows the stored publish settings and, on OK, checks the
 * typed values before writing them back to the settings and accepting. The checks run in a fixed
 * order (save path, kept folders, file name, title, then the replace question) and stop at the
 * first failure, after a warning that puts the focus on the edit at fault. The output type's radio
 * buttons decide the extension label and the title label. The settings object and the message
 * service are borrowed by reference, so both must outlive the dialog.
 */
#include "editor/dialogs/publish_dialog.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include "common/safe_format.h"
#include "common/translate_form.h"
#include "common/ui_strings.h"
#include "editor/dialogs/advanced_output_dialog.h"
#include "editor/files/save_places.h"
#include "editor/publish/publish_target.h"
#include "editor/settings/cd_settings.h"
#include "editor/widgets/app_title.h"
#include "editor/widgets/named.h"
#include "platform/ui/user_dialogs.h"

namespace {

constexpr int kPictureSide = 32;
// Indices into common::UiStrings of the two messages that take the refused path as their one
// format argument.
constexpr int kHoldsKeptFolder = 71;
constexpr int kSaveFolderRefused = 86;

QString Text(const std::string& value) { return QString::fromStdString(value); }
// Looks up a message by index in common::UiStrings; the plain numbers passed to it below are
// indices there.
QString UiText(int index) { return QString::fromStdString(common::UiStrings[index]); }

// One output type: its picture above its radio button.
QRadioButton* AddOutputType(QHBoxLayout* row, QLabel*& picture, const char* pictureName, QStyle::StandardPixmap glyph,
                            const char* name, const char* caption) {
  // `picture` is a reference to the caller's member pointer, so the label lands in that member
  // while the radio button is returned; its glyph comes from the current style, kPictureSide
  // pixels square.
  picture = Named(new QLabel, pictureName);
  picture->setAlignment(Qt::AlignCenter);
  picture->setPixmap(picture->style()->standardIcon(glyph).pixmap(kPictureSide, kPictureSide));
  auto* radio = Named(new QRadioButton(QString::fromUtf8(caption)), name);
  // Neither widget has a parent yet; both are reparented once this column sits inside a layout
  // that is installed on a widget.
  auto* column = new QVBoxLayout;
  column->addWidget(picture);
  column->addWidget(radio, 0, Qt::AlignHCenter);
  row->addLayout(column);
  return radio;
}

QLabel* Label(const char* name, const char* caption, QWidget* buddy) {
  auto* label = Named(new QLabel(QString::fromUtf8(caption)), name);
  // The "&" in a caption gives a shortcut that moves the focus to the buddy edit.
  label->setBuddy(buddy);
  return label;
}

QPushButton* BoldButton(const char* name, const char* caption) {
  auto* button = Named(new QPushButton(QString::fromUtf8(caption)), name);
  QFont bold = button->font();
  bold.setBold(true);
  button->setFont(bold);
  return button;
}

}  // namespace

TfrmPublish::TfrmPublish(editor::TcdSettings& settings, UserDialogs& dialogs, FolderOpener showFolder, QWidget* parent)
    : QDialog(parent), FSettings(settings), FDialogs(dialogs), FShowFolder(std::move(showFolder)) {
  BuildForm();
  common::TranslateForm(this, common::LanguageFile);
  // ShowSettings runs after the translation pass, so the type-dependent label texts it sets are
  // the last ones written.
  ShowSettings();
}

void TfrmPublish::BuildForm() {
  setObjectName(QStringLiteral("frmPublish"));
  setWindowTitle(QStringLiteral("Publish"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(564, 415);

  grpoutputType = Named(new QGroupBox(QStringLiteral("Output type")), "grpoutputType");
  auto* types = new QHBoxLayout(grpoutputType);
  rbhtml = AddOutputType(types, imghtml, "imghtml", QStyle::SP_DirIcon, "rbhtml", "*.html");
  rbzip = AddOutputType(types, img1, "img1", QStyle::SP_FileIcon, "rbzip", "*.zip");
  rbexe = AddOutputType(types, img2, "img2", QStyle::SP_ComputerIcon, "rbexe", "*.exe");
  // This check runs no handler, because the toggled signals are connected only at the end of
  // BuildForm; it gives the group a selection before ShowSettings.
  rbhtml->setChecked(true);

  grp1 = Named(new QGroupBox(QStringLiteral("Output Setting")), "grp1");
  auto* output = new QGridLayout(grp1);
  edtSavePath = Named(new QLineEdit, "edtSavePath");
  lbl1 = Label("lbl1", "Save Path:", edtSavePath);
  btnSelect = Named(new QPushButton(QStringLiteral("Browse...")), "btnSelect");
  btn1 = Named(new QPushButton(QStringLiteral("Open")), "btn1");
  edtFileName = Named(new QLineEdit, "edtFileName");
  lbl7 = Label("lbl7", "&File Name:", edtFileName);
  lblhtml = Named(new QLabel(QStringLiteral(".html")), "lblhtml");
  output->addWidget(lbl1, 0, 0);
  output->addWidget(edtSavePath, 0, 1);
  output->addWidget(btnSelect, 0, 2);
  output->addWidget(btn1, 0, 3);
  output->addWidget(lbl7, 1, 0);
  output->addWidget(edtFileName, 1, 1);
  output->addWidget(lblhtml, 1, 2);

  grp2 = Named(new QGroupBox(QStringLiteral("Title")), "grp2");
  auto* title = new QGridLayout(grp2);
  edtHtmlTitle = Named(new QLineEdit, "edtHtmlTitle");
  lblhtmltitle = Label("lblhtmltitle", "Html &Title:", edtHtmlTitle);
  btnAdvanced = Named(new QPushButton(QStringLiteral("Advanced")), "btnAdvanced");
  edtflashcaption = Named(new QLineEdit, "edtflashcaption");
  lbl8 = Label("lbl8", "Flash &Caption:", edtflashcaption);
  title->addWidget(lblhtmltitle, 0, 0);
  title->addWidget(edtHtmlTitle, 0, 1);
  title->addWidget(btnAdvanced, 0, 2);
  title->addWidget(lbl8, 1, 0);
  title->addWidget(edtflashcaption, 1, 1);

  btnOK = BoldButton("btnOK", "Create flash");
  btnOK->setDefault(true);
  btnCancel = BoldButton("btnCancel", "Cancel");
  auto* bottom = Named(new QWidget, "pnlBottom");
  auto* buttons = new QHBoxLayout(bottom);
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grpoutputType);
  layout->addWidget(grp1);
  layout->addWidget(grp2);
  layout->addStretch();
  layout->addWidget(bottom);

  // Selecting a type in code runs the handler too, so the labels always follow the type.
  for (QRadioButton* type : {rbhtml, rbzip, rbexe}) {
    // toggled fires both for the button losing the check and for the one gaining it; only the
    // gaining one passes `selected`, so one switch runs the handler once.
    connect(type, &QRadioButton::toggled, this, [this](bool selected) {
      if (selected) rbhtmlClick();
    });
  }
  connect(btnSelect, &QPushButton::clicked, this, &TfrmPublish::btnSelectClick);
  connect(btn1, &QPushButton::clicked, this, &TfrmPublish::btn1Click);
  connect(btnAdvanced, &QPushButton::clicked, this, &TfrmPublish::btnAdvancedClick);
  connect(btnCancel, &QPushButton::clicked, this, &TfrmPublish::btnCancelClick);
  connect(btnOK, &QPushButton::clicked, this, &TfrmPublish::btnOKClick);
}

void TfrmPublish::ShowSettings() {
  // Any FlashType other than the HTML and zip values shows as the exe type.
  if (FSettings.FlashType == kHtmlFolderBook)
    rbhtml->setChecked(true);
  else if (FSettings.FlashType == kZipBook)
    rbzip->setChecked(true);
  else
    rbexe->setChecked(true);
  // The type shown at first may be the one selected already, which raises no signal.
  rbhtmlClick();
  edtSavePath->setText(Text(FSettings.FlashSavePath));
  edtFileName->setText(Text(FSettings.FlashName));
  edtHtmlTitle->setText(Text(FSettings.FlashTitle));
  edtflashcaption->setText(Text(FSettings.FlashCaption));
}

// Reads whichever button is checked, not which one toggled; if none is checked, both labels keep
// their texts. Only the exe type relabels the title as a caption.
void TfrmPublish::rbhtmlClick() {
  if (rbhtml->isChecked()) {
    lblhtml->setText(QStringLiteral(".html"));
    lblhtmltitle->setText(QStringLiteral("HTML &Title"));
  } else if (rbzip->isChecked()) {
    lblhtml->setText(QStringLiteral(".zip"));
    lblhtmltitle->setText(QStringLiteral("HTML &Title"));
  } else if (rbexe->isChecked()) {
    lblhtml->setText(QStringLiteral(".exe"));
    lblhtmltitle->setText(QStringLiteral("Cap&tion"));
  }
}

// The picker opens on the folder of the last run, whatever has been typed since.
void TfrmPublish::btnSelectClick() {
  // UiText(28) is the picker's title; an empty result, as on cancel, leaves the edit unchanged.
  const QString folder = FDialogs.FolderName(this, UiText(28), Text(FSettings.FlashSavePath));
  if (!folder.isEmpty()) edtSavePath->setText(folder);
}

// The typed path goes to the file manager as one argument; a path that is no folder is
// refused here rather than left to the desktop to guess at.
void TfrmPublish::btn1Click() {
  if (!QFileInfo(edtSavePath->text()).isDir()) {
    Refuse(27, edtSavePath);
    return;
  }
  // With no opener given, Open only checks the path.
  if (FShowFolder) FShowFolder(edtSavePath->text());
}

void TfrmPublish::btnAdvancedClick() {
  // The nested dialog shares FSettings and is told whether exe is selected; it is parented to this
  // dialog's parent, not to this dialog. Only on acceptance is PHtmlTitle copied into the title
  // edit; a cancel leaves the edit as typed.
  TfrmAdvanced advanced(FSettings, FDialogs, rbexe->isChecked(), parentWidget());
  if (advanced.exec() == QDialog::Accepted) edtHtmlTitle->setText(Text(FSettings.PHtmlTitle));
}

void TfrmPublish::btnCancelClick() { reject(); }

// The old output is not touched here: the run builds the new one beside it and puts it in
// its place only once it is complete, so a failed run still leaves the old one.
void TfrmPublish::btnOKClick() {
  const QString savePath = edtSavePath->text();
  const QFileInfo folder(savePath);
  // Empty, relative and non-folder paths all get the same message: "out" is refused even when such
  // a folder exists beside the working directory.
  if (savePath.isEmpty() || !folder.isAbsolute() || !folder.isDir()) {
    Refuse(27, edtSavePath);
    return;
  }
  // A book in the working folder goes with it; one among the open project's pictures or
  // files goes at the project's next save.
  if (SaveFolderRefused(savePath, FKept)) {
    FDialogs.ShowMessage(this,
                         Text(common::FormatText(common::UiStrings[kSaveFolderRefused], {savePath.toStdString()})),
                         UiText(14), MessageButtons::Ok, MessageIcon::Warning);
    edtSavePath->setFocus();
    return;
  }
  if (!IsPublishFileName(edtFileName->text())) {
    Refuse(29, edtFileName);
    return;
  }
  // A title of only blanks counts as empty, but StoreSettings later saves the untrimmed text.
  if (edtHtmlTitle->text().trimmed().isEmpty()) {
    Refuse(30, edtHtmlTitle);
    return;
  }
  // For the HTML type the target is the save folder itself, so the question concerns the whole
  // folder and the focus goes to the path edit; zip and exe targets are built from folder and file
  // name, so the focus goes to the file name edit.
  if (rbhtml->isChecked()) {
    if (!MayReplace(PublishTarget(kHtmlFolderBook, savePath, {}), edtSavePath)) return;
  } else {
    const int type = rbzip->isChecked() ? kZipBook : kExeBook;
    if (!MayReplace(PublishTarget(type, savePath, edtFileName->text()), edtFileName)) return;
  }
  // Settings change only after every check has passed; accept() comes last.
  StoreSettings();
  accept();
}

void TfrmPublish::Refuse(int uiString, QLineEdit* edit) {
  FDialogs.ShowMessage(this, UiText(uiString), UiText(14), MessageButtons::Ok, MessageIcon::Warning);
  edit->setFocus();
}

bool TfrmPublish::MayReplace(const QString& target, QLineEdit* edit) {
  // QFileInfo::exists follows links, so a dangling symbolic link reads as absent; isSymLink still
  // treats it as something to replace. A target with nothing there needs no question.
  if (!QFileInfo::exists(target) && !QFileInfo(target).isSymLink()) return true;
  const MessageAnswer answer = FDialogs.ShowMessage(this, UiText(31), QString::fromUtf8(kAppTitle),
                                                    MessageButtons::YesNo, MessageIcon::Question);
  if (answer != MessageAnswer::Yes) {
    edit->setFocus();
    return false;
  }
  // The run replaces the target as a whole: it would take the open project, or the book
  // being edited, with it.
  QStringList keptFolders{FKept.WorkDir};
  // The working folder is always kept; the project folder is added only when it is non-empty.
  if (!FKept.ProjectFolder.isEmpty()) keptFolders << FKept.ProjectFolder;
  if (HoldsKeptFolder(target, keptFolders)) {
    FDialogs.ShowMessage(this, Text(common::FormatText(common::UiStrings[kHoldsKeptFolder], {target.toStdString()})),
                         UiText(14), MessageButtons::Ok, MessageIcon::Warning);
    edit->setFocus();
    return false;
  }
  return true;
}

// A settings store that cannot be written raises before accept(), so the dialog stays
// open while the application reports the error.
void TfrmPublish::StoreSettings() {
  // All four texts are stored exactly as typed, untrimmed.
  FSettings.FlashSavePath = edtSavePath->text().toStdString();
  FSettings.FlashName = edtFileName->text().toStdString();
  FSettings.FlashTitle = edtHtmlTitle->text().toStdString();
  FSettings.FlashCaption = edtflashcaption->text().toStdString();
  // If no button is checked, FlashType keeps its previous value.
  if (rbhtml->isChecked())
    FSettings.FlashType = kHtmlFolderBook;
  else if (rbzip->isChecked())
    FSettings.FlashType = kZipBook;
  else if (rbexe->isChecked())
    FSettings.FlashType = kExeBook;
  FSettings.SaveSettings();
}
