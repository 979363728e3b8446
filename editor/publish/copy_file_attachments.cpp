/*
 * Copies file attachments into the book's folder row by row and answers a copy of the rows, with
 * each copied file's new path. Rows of other types, and rows without a stored name, pass through
 * unchanged.
 */
#include "editor/publish/copy_file_attachments.h"

#include "platform/atomic_file.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

std::vector<UserConfigAttachment> CopyFileAttachments(const std::vector<UserConfigAttachment>& attachments,
                                                      const QString& folder, const QString& storeFolder) {
  // Read by row index, one name per row.
  const std::vector<QString> names = lc::StoredAttachmentNames(attachments, storeFolder);
  const fs::path target = fs::path(folder.toStdString());
  std::vector<UserConfigAttachment> stored = attachments;
  for (std::size_t i = 0; i < attachments.size(); ++i) {
    const UserConfigAttachment& row = attachments[i];
    if (row.Type != QLatin1String("file") || names[i].isEmpty()) continue;
    const fs::path source = fs::path(row.Path.toStdString());
    const fs::path destination = target / names[i].toStdString();
    // The row is repointed before the self-check, so a row whose file already is the destination
    // still names it.
    stored[i].Path = QString::fromStdString(destination.string());
    std::error_code error;
    // Two rows may name one file; replacing a file with itself would empty it.
    if (fs::equivalent(source, destination, error)) continue;
    if (const std::string failure = platform::CopyFileContents(source.string(), destination.string()); !failure.empty())
      throw std::runtime_error("The attachment \"" + row.Title.toStdString() + "\" cannot go with the book. " +
                               failure);
  }
  return stored;
}
