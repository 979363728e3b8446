#include "editor/publish/user_path.h"

#include <stdexcept>

#include "editor/publish/exe_icon.h"

namespace {

bool NameGoesOn(const QString& text, qsizetype at) {
  const auto isNameChar = [](QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_');
  };
  if (at >= text.size()) return false;
  if (isNameChar(text[at])) return true;
  // A dot ends a sentence; a dot followed by more of a name is an extension.
  return text[at] == QLatin1Char('.') && at + 1 < text.size() && isNameChar(text[at + 1]);
}

}  // namespace

QString WithUserPath(const QString& message, const QString& staged, const QString& userPath) {
  if (staged.isEmpty()) return message;
  QString told;
  qsizetype from = 0;
  for (qsizetype at = message.indexOf(staged); at >= 0; at = message.indexOf(staged, from)) {
    const qsizetype end = at + staged.size();
    // Only the staged path itself: not a longer name that merely starts the same way.
    told += message.mid(from, at - from) + (NameGoesOn(message, end) ? staged : userPath);
    from = end;
  }
  return told + message.mid(from);
}

void TellingUserPath(const QString& staged, const QString& target, const std::function<void()>& write) {
  try {
    write();
  } catch (const ResourceUpdateError& error) {
    const QString told = WithUserPath(QString::fromUtf8(error.what()), staged, target);
    throw ResourceUpdateError(told.mid(told.indexOf(QLatin1String(": ")) + 2).toStdString());
  } catch (const std::exception& error) {
    throw std::runtime_error(WithUserPath(QString::fromUtf8(error.what()), staged, target).toStdString());
  }
}
