/*
 * A fixed-size dialog with two pages edits the settings object it is given: the HTML page's meta
 * data, and the EXE book's caption, icon and window size. The constructor builds the widgets, lets
 * the language file reach them by object name, hides the scripts group and fills the fields from
 * the settings. Each showing picks the page that matches the output and hides the tabs, so only
 * that page can be seen. An icon choice goes into the settings at once; the other fields are
 * stored only when OK passes the window-size check, after which the settings are saved and the
 * dialog accepted. Cancel rejects without storing the fields.
 */
#include "editor/dialogs/advanced_output_dialog.h"

#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/exe_window_limits.h"
#include "common/paths.h"
#include "common/safe_format.h"
#include "common/translate_form.h"
#include "common/ui_strings.h"
#include "editor/settings/cd_settings.h"
#include "editor/widgets/app_title.h"
#include "platform/ui/user_dialogs.h"

namespace {

// The values of PExeWindowMode, written by StoreToSettings and read by FillFromSettings; an
// unknown stored value leaves Maximized, which the form checks when it is built.
constexpr int kMaximized = 0;
constexpr int kCustomSize = 1;
constexpr int kFullScreen = 2;
// Side in pixels of the icon preview, and the size at which the icon is drawn.
constexpr int kIconSide = 48;
// The refusal of a custom window size: the four limits, smallest width and height first.
constexpr std::size_t kWindowSizeRange = 99;

// Sets the object name and returns the widget, so that making and naming fit in one expression;
// TranslateForm finds widgets by these names.
template <class T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(QLatin1String(name));
  return widget;
}

// A labelled row; the label carries a name of its own so that a language file reaches it.
void AddRow(QFormLayout* form, const char* labelName, const QString& label, QWidget* field) {
  auto* caption = Named(new QLabel(label), labelName);
  // The buddy lets the label's ampersand shortcut move the focus to the field.
  caption->setBuddy(field);
  form->addRow(caption, field);
}

QLineEdit* AddEdit(QFormLayout* form, const char* name, const char* labelName, const QString& label) {
  auto* edit = Named(new QLineEdit, name);
  AddRow(form, labelName, label, edit);
  return edit;
}

QString Text(const std::string& value) { return QString::fromStdString(value); }

// A typed number outside what a screen can show. An empty side, or one that is no number
// (pasted text), is kept: the book then opens at its default size.
bool IsSizeOutOfRange(const QString& text, int minimum, int maximum) {
  // With a range such as 100 to 4000, " 19200 " is refused, " 800 " and "" are kept, and "8a0" or
  // "-5" are kept because they are not all digits; a run of digits too long for a long long fails
  // toLongLong and is refused.
  const QString typed = text.trimmed();
  if (typed.isEmpty()) return false;
  for (const QChar c : typed)
    if (!c.isDigit()) return false;
  bool ok = false;
  const qlonglong value = typed.toLongLong(&ok);
  return !ok || value < minimum || value > maximum;
}

}  // namespace

TfrmAdvanced::TfrmAdvanced(editor::TcdSettings& settings, UserDialogs& dialogs, bool exeOutput, QWidget* parent)
    : QDialog(parent), FSettings(settings), FDialogs(dialogs), FExeOutput(exeOutput) {
  BuildForm();
  // Translation runs after BuildForm, once every named widget exists; the fields are filled
  // afterwards.
  common::TranslateForm(this, common::LanguageFile);
  grp1->hide();
  FillFromSettings();
}

void TfrmAdvanced::BuildForm() {
  setObjectName(QStringLiteral("frmAdvanced"));
  setWindowTitle(QStringLiteral("Advanced Setting"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFont(QFont(QStringLiteral("Tahoma"), font().pointSize()));
  // The size is fixed, so the layouts never have to adapt to a resize.
  setFixedSize(523, 349);

  pgcsetting = Named(new QTabWidget(this), "pgcsetting");
  tshtmlSetting = Named(new QWidget, "tshtmlSetting");
  tsExeSetting = Named(new QWidget, "tsExeSetting");
  pgcsetting->addTab(tshtmlSetting, QStringLiteral("HTML Advanced Setting"));
  pgcsetting->addTab(tsExeSetting, QStringLiteral("EXE Advanced Setting"));

  auto* htmlPage = new QVBoxLayout(tshtmlSetting);
  auto* meta = Named(new QGroupBox(QStringLiteral("HTML Meta Settings")), "grpHtmlMeta");
  auto* metaForm = new QFormLayout(meta);
  edtHtmlTitle = AddEdit(metaForm, "edtHtmlTitle", "lblHtmlTitle", QStringLiteral("&Title:"));
  edtHtmlKeywords = AddEdit(metaForm, "edtHtmlKeywords", "lblHtmlKeywords", QStringLiteral("&Keywords:"));
  // The keywords also lock a ZIP book; without this its maker would not know why readers
  // cannot open it.
  edtHtmlKeywords->setToolTip(
      QStringLiteral("Keywords of the HTML page. A ZIP book is protected with this text as its password: "
                     "readers need it to open the archive. Leave it empty for a ZIP book without a password."));
  edtHtmlDescription = AddEdit(metaForm, "edtHtmlDescription", "lblHtmlDescription", QStringLiteral("&Description:"));
  grp1 = Named(new QGroupBox(QStringLiteral("Add Scripts")), "grp1");
  auto* scripts = new QVBoxLayout(grp1);
  mmoScripts = Named(new QPlainTextEdit, "mmoScripts");
  auto* note = Named(new QLineEdit(QStringLiteral("Scripts for the head of the HTML page.")), "edtScriptsNote");
  note->setReadOnly(true);
  scripts->addWidget(mmoScripts);
  scripts->addWidget(note);
  htmlPage->addWidget(meta);
  htmlPage->addWidget(grp1);
  htmlPage->addStretch();

  auto* exePage = new QVBoxLayout(tsExeSetting);
  auto* window = Named(new QGroupBox(QStringLiteral("Exe Window Info")), "grpExeWindow");
  auto* windowForm = new QFormLayout(window);
  edtCaption = AddEdit(windowForm, "edtCaption", "lblCaption", QStringLiteral("C&aption:"));
  img1 = Named(new QLabel, "img1");
  img1->setFixedSize(kIconSide, kIconSide);
  btnOpen = Named(new QToolButton, "btnOpen");
  btnOpen->setText(QStringLiteral("..."));
  btnDefault = Named(new QToolButton, "btnDefault");
  btnDefault->setText(QStringLiteral("Default"));
  auto* iconRow = new QHBoxLayout;
  iconRow->addWidget(img1);
  iconRow->addWidget(btnOpen);
  iconRow->addWidget(btnDefault);
  iconRow->addStretch();
  auto* icon = Named(new QWidget, "pnlIcon");
  icon->setLayout(iconRow);
  iconRow->setContentsMargins(0, 0, 0, 0);
  AddRow(windowForm, "lblIcon", QStringLiteral("Icon:"), icon);

  auto* size = Named(new QGroupBox(QStringLiteral("Window Size Option")), "grpWindowSize");
  auto* sizeForm = new QFormLayout(size);
  rbMax = Named(new QRadioButton(QStringLiteral("Maximized")), "rbMax");
  rbFullScreen = Named(new QRadioButton(QStringLiteral("Full Screen")), "rbFullScreen");
  rbCustomSize = Named(new QRadioButton(QStringLiteral("Custom Size")), "rbCustomSize");
  rbMax->setChecked(true);
  sizeForm->addRow(rbMax);
  sizeForm->addRow(rbFullScreen);
  sizeForm->addRow(rbCustomSize);
  edtWidth = AddEdit(sizeForm, "edtWidth", "lblWidth", QStringLiteral("&Width:"));
  edtHeight = AddEdit(sizeForm, "edtHeight", "lblHeight", QStringLiteral("&Height:"));
  exePage->addWidget(window);
  exePage->addWidget(size);
  exePage->addStretch();

  btnok = Named(new QPushButton(QStringLiteral("OK")), "btnok");
  btnok->setDefault(true);
  btncancel = Named(new QPushButton(QStringLiteral("Cancel")), "btncancel");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnok);
  buttons->addWidget(btncancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pgcsetting);
  layout->addLayout(buttons);

  // All three modes go to one handler, which enables the size edits only when Custom Size is
  // checked.
  for (QRadioButton* mode : {rbMax, rbFullScreen, rbCustomSize}) {
    connect(mode, &QRadioButton::clicked, this, &TfrmAdvanced::rbCustomSizeClick);
  }
  // The filter below checks keys typed into these two edits.
  edtWidth->installEventFilter(this);
  edtHeight->installEventFilter(this);
  connect(btnOpen, &QToolButton::clicked, this, &TfrmAdvanced::btnOpenClick);
  connect(btnDefault, &QToolButton::clicked, this, &TfrmAdvanced::btnDefaultClick);
  connect(btnok, &QPushButton::clicked, this, &TfrmAdvanced::btnokClick);
  connect(btncancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmAdvanced::FillFromSettings() {
  edtHtmlTitle->setText(Text(FSettings.PHtmlTitle));
  edtHtmlKeywords->setText(Text(FSettings.PHtmlKeyWord));
  edtHtmlDescription->setText(Text(FSettings.PHtmlDescription));
  edtCaption->setText(Text(FSettings.PExeCaption));
  // A missing icon path, an empty one included, is replaced in the settings themselves by the
  // default icon; the change is written only when OK saves the settings.
  if (!QFile::exists(Text(FSettings.PExeIconPath))) FSettings.PExeIconPath = common::AppFilePath("Default.ico");
  ShowIcon();
  switch (FSettings.PExeWindowMode) {
    case kMaximized:
      rbMax->setChecked(true);
      break;
    case kCustomSize:
      rbCustomSize->setChecked(true);
      break;
    case kFullScreen:
      rbFullScreen->setChecked(true);
      break;
    default:
      break;
  }
  // Both sizes are shown whatever the mode, so switching to Custom Size brings back the last
  // stored values.
  edtWidth->setText(Text(FSettings.PExeWindowWidth));
  edtHeight->setText(Text(FSettings.PExeWindowHeight));
}

// An icon that cannot be read leaves the picture empty, so that the dialog still opens
// and another icon can be chosen.
void TfrmAdvanced::ShowIcon() { img1->setPixmap(QIcon(Text(FSettings.PExeIconPath)).pixmap(kIconSide, kIconSide)); }

void TfrmAdvanced::showEvent(QShowEvent* event) {
  // The page is chosen on each showing, and the size edits are enabled or disabled to match the
  // radio button that FillFromSettings checked.
  ShowSettingsPage(FExeOutput ? tsExeSetting : tshtmlSetting);
  rbCustomSizeClick();
  QDialog::showEvent(event);
}

void TfrmAdvanced::ShowSettingsPage(QWidget* sheet) {
  // Without the tab bar, the other output's page cannot be reached.
  pgcsetting->tabBar()->hide();
  pgcsetting->setCurrentWidget(sheet);
}

void TfrmAdvanced::rbCustomSizeClick() {
  edtWidth->setEnabled(rbCustomSize->isChecked());
  edtHeight->setEnabled(rbCustomSize->isChecked());
}

// Only digits and backspace may be typed into the size edits; pasting is not filtered.
bool TfrmAdvanced::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == edtWidth || watched == edtHeight) && event->type() == QEvent::KeyPress) {
    const QString typed = static_cast<QKeyEvent*>(event)->text();
    // Returning true swallows the key. Keys whose text is empty or not printable (arrows, Delete,
    // Backspace, shortcuts such as Ctrl+V) still reach the edit.
    const bool printable = typed.size() == 1 && typed[0].isPrint();
    if (printable && !(typed[0] >= QLatin1Char('0') && typed[0] <= QLatin1Char('9'))) return true;
  }
  return QDialog::eventFilter(watched, event);
}

// The open-file dialog opens in the documents folder, as for every file chosen afresh.
void TfrmAdvanced::btnOpenClick() {
  FileDialogRequest request;
  request.Folder = QString::fromStdString(common::GetMyDocumentsFolder());
  request.DefaultExt = QStringLiteral("ico");
  request.Filter = QStringLiteral("ICO File|*.ico");
  const QStringList chosen = FDialogs.OpenFileNames(this, request);
  // A cancelled file dialog keeps the current icon.
  if (chosen.isEmpty()) return;
  // Only the first chosen file is taken, and it replaces the setting at once, before OK and
  // whether or not the dialog is later cancelled.
  FSettings.PExeIconPath = chosen.constFirst().toStdString();
  ShowIcon();
}

void TfrmAdvanced::btnDefaultClick() {
  FSettings.PExeIconPath = common::AppFilePath("Default.ico");
  ShowIcon();
}

// A settings store that cannot be written raises before accept(), so the dialog stays open
// while the application reports the error.
void TfrmAdvanced::btnokClick() {
  if (!CheckWindowSize()) return;
  StoreToSettings();
  accept();
}

// A mistyped size (19200 for 1920) would make every copy of the book ask for a window of
// gigabytes; it is caught here, before anything is stored or published.
bool TfrmAdvanced::CheckWindowSize() {
  // The size text matters only for a custom size; in the other modes it is neither checked nor
  // stored.
  if (!rbCustomSize->isChecked()) return true;
  QLineEdit* wrong = nullptr;
  // Width is checked before height, so when both are wrong only the width is reported and focused.
  if (IsSizeOutOfRange(edtWidth->text(), common::kMinExeWindowWidth, common::kMaxExeWindowWidth))
    wrong = edtWidth;
  else if (IsSizeOutOfRange(edtHeight->text(), common::kMinExeWindowHeight, common::kMaxExeWindowHeight))
    wrong = edtHeight;
  if (!wrong) return true;
  // The arguments follow the order the message expects: smallest width, smallest height, largest
  // width, largest height.
  const std::string message =
      common::FormatText(common::UiStrings[kWindowSizeRange],
                         {std::int64_t{common::kMinExeWindowWidth}, std::int64_t{common::kMinExeWindowHeight},
                          std::int64_t{common::kMaxExeWindowWidth}, std::int64_t{common::kMaxExeWindowHeight}});
  FDialogs.ShowMessage(this, QString::fromStdString(message), QString::fromUtf8(kAppTitle), MessageButtons::Ok,
                       MessageIcon::Warning);
  wrong->setFocus();
  // Selecting the wrong text lets the next keystrokes replace it.
  wrong->selectAll();
  return false;
}

void TfrmAdvanced::StoreToSettings() {
  FSettings.PHtmlTitle = edtHtmlTitle->text().toStdString();
  FSettings.PHtmlKeyWord = edtHtmlKeywords->text().toStdString();
  FSettings.PHtmlDescription = edtHtmlDescription->text().toStdString();
  FSettings.PExeCaption = edtCaption->text().toStdString();
  if (rbMax->isChecked()) {
    FSettings.PExeWindowMode = kMaximized;
  } else if (rbCustomSize->isChecked()) {
    FSettings.PExeWindowMode = kCustomSize;
    // The sizes are stored only for a custom size; in the other modes the earlier stored sizes
    // stay as they were.
    FSettings.PExeWindowWidth = edtWidth->text().toStdString();
    FSettings.PExeWindowHeight = edtHeight->text().toStdString();
  } else if (rbFullScreen->isChecked()) {
    FSettings.PExeWindowMode = kFullScreen;
  }
  // The settings are saved even when nothing changed; if saving throws, btnokClick does not reach
  // accept().
  FSettings.SaveSettings();
}
