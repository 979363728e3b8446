#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageIcon { None, Information, Question, Warning, Error };
enum class MessageAnswer { Ok, Cancel, Yes, No };

struct FileDialogRequest {
  QString Title;
  QString Folder;      // where the dialog opens; empty: the dialog's own choice
  QString FileName;    // preset name (save dialogs)
  QString DefaultExt;  // without the dot, appended when the user types none
  QString Filter;      // "Text|*.txt;*.log|All|*.*": description and patterns in pairs
  bool Multi = false;
};

// Every question, message and file or folder choice of the programs goes through this
// interface, so that tests can answer them and the code under test never blocks on a
// window nobody sees.
class UserDialogs {
 public:
  virtual ~UserDialogs() = default;

  // topmost: the box stays above every other window (used when no window of ours exists).
  virtual MessageAnswer ShowMessage(QWidget* owner, const QString& text, const QString& caption, MessageButtons buttons,
                                    MessageIcon icon, bool topmost = false) = 0;
  // Empty when cancelled; one entry unless Multi was asked for.
  virtual QStringList OpenFileNames(QWidget* owner, const FileDialogRequest& request) = 0;
  // Empty when cancelled.
  virtual QString SaveFileName(QWidget* owner, const FileDialogRequest& request) = 0;
  // Empty when cancelled.
  virtual QString FolderName(QWidget* owner, const QString& title, const QString& folder) = 0;
  // Nothing when cancelled.
  virtual std::optional<QColor> ColorChoice(QWidget* owner, const QColor& initial) = 0;
};

// "Text|*.txt;*.log|All|*.*" -> "Text (*.txt *.log);;All (*.*)". A description without a
// pattern is dropped; a filter of nothing but patterns gives its own description.
QString QtFileFilter(const QString& pairs);
