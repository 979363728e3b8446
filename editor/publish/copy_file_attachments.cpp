#include "editor/publish/copy_file_attachments.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

void CopyFileAttachments(const std::vector<UserConfigAttachment>& attachments, const QString& folder)
{
    const fs::path target = fs::path(folder.toStdString());
    for (const UserConfigAttachment& row : attachments) {
        if (row.Type != QLatin1String("file"))
            continue;
        const fs::path source = fs::path(row.Path.toStdString());
        if (!source.has_filename())
            continue;
        const fs::path destination = target / source.filename();
        std::error_code error;
        // An attachment of an opened project already lies in the folder: replacing a file
        // with itself would empty it.
        if (fs::equivalent(source, destination, error))
            continue;
        fs::copy_file(source, destination, fs::copy_options::overwrite_existing, error);
    }
}
