/*
 * Answers each dialog call from its matching queue and first appends an Asked entry to Log, so the
 * log holds every call in order even when no answer was queued. Record fills the fields that all
 * kinds share and returns the new entry, so that each caller can add its own details.
 */
#include "platform/ui/scripted_dialogs.h"

namespace {

template <typename T>
T Next(std::deque<T>& queue, T fallback) {
  if (queue.empty()) return fallback;
  T value = std::move(queue.front());
  queue.pop_front();
  return value;
}

ScriptedDialogs::Asked& Record(std::vector<ScriptedDialogs::Asked>& log, ScriptedDialogs::Kind kind, QWidget* owner,
                               const QString& text) {
  // The returned reference is only valid until the next emplace_back, which may move the log's
  // entries.
  ScriptedDialogs::Asked& asked = log.emplace_back();
  asked.What = kind;
  asked.Owner = owner;
  asked.Text = text;
  return asked;
}

}  // namespace

MessageAnswer ScriptedDialogs::ShowMessage(QWidget* owner, const QString& text, const QString& caption,
                                           MessageButtons buttons, MessageIcon icon, bool topmost) {
  Asked& asked = Record(Log, Kind::Message, owner, text);
  asked.Caption = caption;
  asked.Buttons = buttons;
  asked.Icon = icon;
  asked.Topmost = topmost;
  // For example, an empty queue answers No for YesNo, Ok for Ok alone, and Cancel for OkCancel or
  // YesNoCancel.
  MessageAnswer fallback = MessageAnswer::Cancel;
  if (buttons == MessageButtons::Ok)
    fallback = MessageAnswer::Ok;
  else if (buttons == MessageButtons::YesNo)
    fallback = MessageAnswer::No;
  return Next(MessageAnswers, fallback);
}

QStringList ScriptedDialogs::OpenFileNames(QWidget* owner, const FileDialogRequest& request) {
  Record(Log, Kind::OpenFile, owner, request.Title).File = request;
  return Next(OpenAnswers, QStringList());
}

QString ScriptedDialogs::SaveFileName(QWidget* owner, const FileDialogRequest& request) {
  Record(Log, Kind::SaveFile, owner, request.Title).File = request;
  return Next(SaveAnswers, QString());
}

QString ScriptedDialogs::FolderName(QWidget* owner, const QString& title, const QString& folder) {
  Record(Log, Kind::Folder, owner, title).Folder = folder;
  return Next(FolderAnswers, QString());
}

std::optional<QColor> ScriptedDialogs::ColorChoice(QWidget* owner, const QColor& initial) {
  // Colour entries store the initial colour's name as their text, because this dialog has no
  // title.
  Record(Log, Kind::Color, owner, initial.name());
  return Next(ColorAnswers, std::optional<QColor>());
}
