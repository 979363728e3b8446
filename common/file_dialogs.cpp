/*
 * Wraps QFileDialog for opening files and picking folders. Pipe-separated filters are converted
 * into Qt's ";;" form on the way in. Every returned path goes through QDir::cleanPath.
 * SelectOpenFile relies on ConvertFileFilter; BrowseForFolder stands alone.
 */
#include "common/file_dialogs.h"

#include "common/paths.h"
#include "common/text_helpers.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace common {

QString ConvertFileFilter(std::string_view filter) {
  if (filter.find('|') == std::string_view::npos)
    return QString::fromUtf8(filter.data(), static_cast<qsizetype>(filter.size()));
  // The parts alternate between a description and its patterns; the i + 1 bound drops a last
  // description that has no patterns. For example, "Text|*.txt;*.log" gives "Text (*.txt *.log)".
  const std::vector<std::string> parts = SplitQuoted(filter, "|", '\0', "");
  QStringList entries;
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    QString description = QString::fromStdString(parts[i]).trimmed();
    QString patterns = QString::fromStdString(parts[i + 1]).replace(';', ' ').simplified();
    // Qt takes the patterns from the description's own parentheses when it ends with them.
    if (!description.endsWith(')')) description += " (" + patterns + ")";
    entries << description;
  }
  return entries.join(";;");
}

bool SelectOpenFile(std::string& fileName, std::string_view defaultExt, std::string_view filter, bool multiSelect) {
  const std::string folder = fileName.empty() ? GetMyDocumentsFolder() : ExtractFilePath(fileName);
  QFileDialog dialog(nullptr, QString(), QString::fromStdString(folder), ConvertFileFilter(filter));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  std::string_view suffix = defaultExt;
  // Qt's default suffix is given without its dot, so ".pdf" becomes "pdf".
  if (!suffix.empty() && suffix.front() == '.') suffix.remove_prefix(1);
  dialog.setDefaultSuffix(QString::fromUtf8(suffix.data(), static_cast<qsizetype>(suffix.size())));
  const bool confirmed = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
  // Cleared before the result is checked, so a cancelled dialog leaves fileName empty.
  fileName.clear();
  if (!confirmed) return false;
  std::string joined;
  // Each selection gets a "|" after it, and the trailing one is removed for the multi-select
  // result; a single selection uses only the first cleaned path.
  for (const QString& file : dialog.selectedFiles()) joined += QDir::cleanPath(file).toStdString() + "|";
  fileName =
      multiSelect ? RemoveTrailingChar(joined, '|') : QDir::cleanPath(dialog.selectedFiles().first()).toStdString();
  return true;
}

bool BrowseForFolder(QWidget* owner, const std::string& title, const std::string& root, std::string& folder) {
  // A folder that is not an existing directory is emptied, so the dialog opens on root instead.
  if (!QFileInfo(QString::fromStdString(folder)).isDir()) folder.clear();
  QFileDialog dialog(owner, QString::fromStdString(title), QString::fromStdString(folder.empty() ? root : folder));
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  folder = QDir::cleanPath(dialog.selectedFiles().first()).toStdString();
  return true;
}

}  // namespace common
