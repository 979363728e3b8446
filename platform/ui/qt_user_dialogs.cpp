/*
 * Shows the desktop's modal message boxes and file, folder and colour dialogs, translating the
 * portable button, icon and answer enums to and from QMessageBox values. File dialogs are built as
 * objects rather than through static helpers, so that Prepare can apply only the request fields
 * that are set and leave the dialog's own defaults for empty ones. Each call runs the dialog's own
 * event loop through exec and returns the choice, or an empty result when the user cancels.
 */
#include "platform/ui/qt_user_dialogs.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

namespace {

QMessageBox::StandardButtons StandardButtonsOf(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::Ok:
      return QMessageBox::Ok;
    case MessageButtons::OkCancel:
      return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo:
      return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  }
  return QMessageBox::Ok;
}

QMessageBox::Icon IconOf(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::None:
      return QMessageBox::NoIcon;
    case MessageIcon::Information:
      return QMessageBox::Information;
    case MessageIcon::Question:
      return QMessageBox::Question;
    case MessageIcon::Warning:
      return QMessageBox::Warning;
    case MessageIcon::Error:
      return QMessageBox::Critical;
  }
  return QMessageBox::NoIcon;
}

MessageAnswer AnswerOf(int button, MessageButtons buttons) {
  switch (button) {
    case QMessageBox::Ok:
      return MessageAnswer::Ok;
    case QMessageBox::Yes:
      return MessageAnswer::Yes;
    case QMessageBox::No:
      return MessageAnswer::No;
    case QMessageBox::Cancel:
      return MessageAnswer::Cancel;
    default:
      // Closed by the window manager: the cautious answer.
      if (buttons == MessageButtons::YesNo) return MessageAnswer::No;
      // Closing a YesNoCancel or OkCancel box without a button therefore answers Cancel, and
      // closing a box with Ok alone answers Ok.
      return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
  }
}

void Prepare(QFileDialog& dialog, const FileDialogRequest& request) {
  if (!request.Title.isEmpty()) dialog.setWindowTitle(request.Title);
  if (!request.Folder.isEmpty()) dialog.setDirectory(request.Folder);
  if (!request.FileName.isEmpty()) dialog.selectFile(request.FileName);
  if (!request.DefaultExt.isEmpty()) dialog.setDefaultSuffix(request.DefaultExt);
  // An empty converted filter, for example from pairs that have no patterns, leaves the dialog's
  // default filter in place.
  const QString filter = QtFileFilter(request.Filter);
  if (!filter.isEmpty()) dialog.setNameFilter(filter);
}

}  // namespace

MessageAnswer QtUserDialogs::ShowMessage(QWidget* owner, const QString& text, const QString& caption,
                                         MessageButtons buttons, MessageIcon icon, bool topmost) {
  QMessageBox box(IconOf(icon), caption, text, StandardButtonsOf(buttons), owner);
  if (topmost) box.setWindowFlag(Qt::WindowStaysOnTopHint);
  // exec blocks until the box closes and returns the clicked standard button, which AnswerOf maps
  // back using the button set for the case of a box closed without one.
  return AnswerOf(box.exec(), buttons);
}

QStringList QtUserDialogs::OpenFileNames(QWidget* owner, const FileDialogRequest& request) {
  QFileDialog dialog(owner);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // Both modes accept only files that exist, and Multi decides whether one or several may be
  // chosen.
  dialog.setFileMode(request.Multi ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  Prepare(dialog, request);
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles();
}

QString QtUserDialogs::SaveFileName(QWidget* owner, const FileDialogRequest& request) {
  QFileDialog dialog(owner);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  Prepare(dialog, request);
  // Checking selectedFiles guards constFirst against an accepted dialog that holds no file.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

QString QtUserDialogs::FolderName(QWidget* owner, const QString& title, const QString& folder) {
  return QFileDialog::getExistingDirectory(owner, title, folder);
}

std::optional<QColor> QtUserDialogs::ColorChoice(QWidget* owner, const QColor& initial) {
  // getColor returns an invalid colour when the user cancels, and that becomes nullopt here.
  const QColor chosen = QColorDialog::getColor(initial, owner);
  if (!chosen.isValid()) return std::nullopt;
  return chosen;
}
