/*
 * Swaps named parts of a folder for staged ones as one step. Each old part is renamed into a fresh
 * hidden folder inside `folder`, and then the staged part is renamed into its place. A record of
 * every move lets a failure undo the moves in reverse order. The aside folder is deleted at the
 * end either way, so after success it takes the old parts with it.
 */
#include "editor/project_folder.h"

#include "common/folder_tree.h"
#include "editor/book/project_file.h"

#include <QTemporaryDir>

#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Looks at the path itself, so a link counts as present even when it leads nowhere.
bool Exists(const fs::path& path)
{
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

} // namespace

void ReplaceFolderParts(const QString& folder, const QString& staged, const QStringList& parts)
{
    QTemporaryDir aside(folder + QStringLiteral("/.previous-XXXXXX"));
    if (!aside.isValid())
        throw lc::FileAccessError(QStringLiteral("write into"), folder, aside.errorString());
    // Removed below without following links, whatever a part holds.
    aside.setAutoRemove(false);
    const fs::path target = folder.toStdString();
    const fs::path from = staged.toStdString();
    const fs::path old = aside.path().toStdString();

    // Which renames happened for one part, so that the undo reverses just those.
    struct Moved {
        fs::path name;
        bool hadOld;
        bool placed;
    };
    std::vector<Moved> moved;
    std::error_code ec;
    for (const QString& part : parts) {
        const fs::path name = part.toStdString();
        Moved step{name, Exists(target / name), false};
        if (step.hadOld)
            fs::rename(target / name, old / name, ec);
        // The step is recorded as soon as its old part is aside, so a failed placing still brings
        // the old part back. For example, if an old "book" goes aside and placing the new one
        // fails, the undo renames the old "book" back.
        if (!ec) {
            moved.push_back(step);
            fs::rename(from / name, target / name, ec);
            moved.back().placed = !ec;
        }
        if (ec)
            break;
    }
    if (ec) {
        const QString reason = QString::fromStdString(ec.message());
        // Undo errors are ignored so that every recorded move gets its attempt before the first
        // error is thrown.
        for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
            std::error_code undo;
            if (it->placed)
                fs::rename(target / it->name, from / it->name, undo);
            if (it->hadOld)
                fs::rename(old / it->name, target / it->name, undo);
        }
        common::DeleteFolderTree(aside.path().toStdString());
        throw lc::FileAccessError(QStringLiteral("replace the project in"), folder, reason);
    }
    common::DeleteFolderTree(aside.path().toStdString());
}
