#include "editor/copy_folder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// A link where a copy goes would send the copy elsewhere: it is replaced.
bool ClearLink(const fs::path& path) {
  std::error_code error;
  if (!fs::is_symlink(fs::symlink_status(path, error)))
    return true;
  return fs::remove(path, error);
}

bool CopyTree(const fs::path& source, const fs::path& target) {
  std::error_code error;
  if (!ClearLink(target))
    return false;
  if (!fs::is_directory(fs::symlink_status(target, error)) && !fs::create_directory(target, error))
    return false;

  bool complete = true;
  fs::directory_iterator entries(source, error);
  if (error)
    return false;
  for (const fs::directory_entry& entry : entries) {
    const fs::file_status status = entry.symlink_status(error);
    const fs::path destination = target / entry.path().filename();
    if (fs::is_directory(status)) {
      complete = CopyTree(entry.path(), destination) && complete;
    } else if (fs::is_regular_file(status)) {
      complete = ClearLink(destination) &&
                 fs::copy_file(entry.path(), destination, fs::copy_options::overwrite_existing, error) &&
                 complete;
    }
  }
  return complete;
}

fs::path Normal(const std::string& path) {
  std::error_code error;
  fs::path normal = fs::absolute(path, error).lexically_normal();
  if (!normal.has_filename() && normal.has_relative_path())
    normal = normal.parent_path();
  return normal;
}

bool IsInside(const fs::path& path, const fs::path& folder) {
  auto [end, _] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return end == folder.end();
}

} // namespace

bool CopyFolder(const std::string& source, const std::string& target) {
  std::error_code error;
  if (source.empty() || target.empty())
    return false;
  const fs::path from = Normal(source);
  if (!from.has_filename() || !fs::is_directory(fs::symlink_status(from, error)))
    return false;

  fs::path to = Normal(target);
  const fs::file_status targetStatus = fs::symlink_status(to, error);
  // A link as the target is neither followed nor replaced: the copy has no place.
  if (fs::is_symlink(targetStatus))
    return false;
  if (fs::is_directory(targetStatus))
    to /= from.filename();

  const fs::path realFrom = fs::weakly_canonical(from, error);
  const fs::path realTo = fs::weakly_canonical(to, error);
  if (error || IsInside(realTo, realFrom))
    return false;
  return CopyTree(from, to);
}
