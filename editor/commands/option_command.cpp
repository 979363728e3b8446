#include "editor/commands/option_command.h"

#include "editor/dialogs/option_dialog.h"

#include <QDir>
#include <QFile>

#include <optional>

namespace {

// The pictures of the logo folder as they are on disk; a missing one is none.
struct LogoPictures {
  std::optional<QByteArray> Logo;
  std::optional<QByteArray> Photo;

  bool operator==(const LogoPictures&) const = default;
};

std::optional<QByteArray> Contents(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return file.readAll();
}

LogoPictures ReadLogoPictures(const QString& logoDir) {
  const QDir folder(logoDir);
  return {Contents(folder.filePath(QStringLiteral("logo.jpg"))),
          Contents(folder.filePath(QStringLiteral("author.jpg")))};
}

}  // namespace

bool actOptionExecute(editor::TcdSettings& settings, UserDialogs& dialogs, const QString& programFolder,
                      const QString& FLogoDir, QWidget* mainWindow) {
  // OK writes both pictures again even when the user chose none: only what differs
  // afterwards is a change.
  const LogoPictures before = ReadLogoPictures(FLogoDir);
  {
    TfrmOption frmOption(settings, dialogs, programFolder, FLogoDir, mainWindow);
    frmOption.exec();
  }
  return !(ReadLogoPictures(FLogoDir) == before);
}
