#pragma once

#include "platform/ui/user_dialogs.h"

#include <deque>
#include <vector>

// Answers dialogs from queues filled in advance and records what was asked, for tests.
// An empty queue gives the cautious answer: Cancel (No for Yes/No, Ok for Ok alone) and
// cancelled file, folder and colour choices.
class ScriptedDialogs final : public UserDialogs {
 public:
  enum class Kind { Message, OpenFile, SaveFile, Folder, Color };
  struct Asked {
    Kind What = Kind::Message;
    QWidget* Owner = nullptr;
    QString Text;     // message text or dialog title
    QString Caption;  // message caption
    MessageButtons Buttons = MessageButtons::Ok;
    MessageIcon Icon = MessageIcon::None;
    bool Topmost = false;
    FileDialogRequest File;
    QString Folder;
  };

  std::deque<MessageAnswer> MessageAnswers;
  std::deque<QStringList> OpenAnswers;
  std::deque<QString> SaveAnswers;
  std::deque<QString> FolderAnswers;
  std::deque<std::optional<QColor>> ColorAnswers;
  std::vector<Asked> Log;

  MessageAnswer ShowMessage(QWidget* owner, const QString& text, const QString& caption, MessageButtons buttons,
                            MessageIcon icon, bool topmost = false) override;
  QStringList OpenFileNames(QWidget* owner, const FileDialogRequest& request) override;
  QString SaveFileName(QWidget* owner, const FileDialogRequest& request) override;
  QString FolderName(QWidget* owner, const QString& title, const QString& folder) override;
  std::optional<QColor> ColorChoice(QWidget* owner, const QColor& initial) override;
};
