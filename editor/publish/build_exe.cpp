#include "editor/publish/build_exe.h"

#include <QFile>

#include "common/paths.h"
#include "common/safe_format.h"
#include "common/ui_strings.h"
#include "editor/publish/exe_book.h"
#include "editor/publish/publish_names.h"
#include "editor/settings/cd_settings.h"
#include "platform/ui/user_dialogs.h"

bool BuildExe(QWidget* owner, UserDialogs& dialogs, const std::string& workDir, const editor::TcdSettings& settings) {
  const std::string player = common::AppFilePath(kPlayerProgram);
  const std::string target = common::AddBackslash(settings.FlashSavePath) + settings.FlashName + ".exe";
  const QString book = QString::fromStdString(target);

  if (QFile::exists(book)) {
    const MessageAnswer answer =
        dialogs.ShowMessage(owner, QString::fromStdString(common::FormatText(common::UiStrings[35], {target})),
                            QString::fromStdString(common::UiStrings[14]), MessageButtons::YesNo, MessageIcon::Warning);
    if (answer != MessageAnswer::Yes) return false;
    QFile::remove(book);
  }

  BuildExeBook(QString::fromStdString(player), book, QString::fromStdString(settings.PExeIconPath),
               QString::fromStdString(common::AddBackslash(workDir) + kExeArchiveFileName));
  return true;
}
