/*
 * Implements the dialog interface with the desktop's real modal dialogs, so each call blocks until
 * the user answers, unlike the scripted implementation that answers from queues.
 */
#pragma once

#include "platform/ui/user_dialogs.h"

// The desktop's message boxes and file, folder and colour dialogs.
class QtUserDialogs final : public UserDialogs {
 public:
  MessageAnswer ShowMessage(QWidget* owner, const QString& text, const QString& caption, MessageButtons buttons,
                            MessageIcon icon, bool topmost = false) override;
  QStringList OpenFileNames(QWidget* owner, const FileDialogRequest& request) override;
  QString SaveFileName(QWidget* owner, const FileDialogRequest& request) override;
  QString FolderName(QWidget* owner, const QString& title, const QString& folder) override;
  std::optional<QColor> ColorChoice(QWidget* owner, const QColor& initial) override;
};
