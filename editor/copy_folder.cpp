/*
 * Copies a folder tree into a target and answers an empty string on success, or else a message
 * naming the first failure. CopyFolderTree normalises both paths and refuses a source that is not
 * a folder, a target that is a symbolic link, and a target that resolves to a place inside the
 * source. When the target is an existing folder, the copy goes into a subfolder named after the
 * source. CopyTree then walks the tree, replacing links where copies land and going on past
 * failures. CopyFolder reduces the answer to a bool.
 */
#include "editor/copy_folder.h"

#include "platform/atomic_file.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Both overloads phrase a failure the same way; this one takes the system's reason from an error
// code, the other takes a reason the caller gives.
std::string Failure(const std::string& action, const fs::path& path, const std::error_code& error) {
  return "Cannot " + action + " \"" + path.string() + "\": " + error.message();
}

std::string Failure(const std::string& action, const fs::path& path, const std::string& reason) {
  return "Cannot " + action + " \"" + path.string() + "\": " + reason;
}

// A link where a copy goes would send the copy elsewhere: it is replaced.
std::string ClearLink(const fs::path& path) {
  std::error_code error;
  // A path that does not exist, or whose status cannot be read, counts as no link and is left as
  // it is.
  if (!fs::is_symlink(fs::symlink_status(path, error)))
    return {};
  return fs::remove(path, error) ? std::string() : Failure("remove the link", path, error);
}

// Copies what it can and answers the first failure, so one bad file costs no other.
std::string CopyTree(const fs::path& source, const fs::path& target) {
  std::error_code error;
  if (std::string cleared = ClearLink(target); !cleared.empty())
    return cleared;
  // An existing folder is copied into. Anything else already at the target makes create_directory
  // fail; when that failure carries no error code, the reason given is that the file exists.
  if (!fs::is_directory(fs::symlink_status(target, error)) && !fs::create_directory(target, error))
    return Failure("create the folder", target, error ? error : std::make_error_code(std::errc::file_exists));

  std::string first;
  const auto note = [&first](std::string failure) {
    if (first.empty())
      first = std::move(failure);
  };
  fs::directory_iterator entries(source, error);
  if (error)
    return Failure("read the folder", source, error);
  for (const fs::directory_entry& entry : entries) {
    // Entries are judged by their own status, not by what a link points to, so links and other
    // special files in the source are skipped rather than followed.
    const fs::file_status status = entry.symlink_status(error);
    const fs::path destination = target / entry.path().filename();
    if (fs::is_directory(status)) {
      // A failing subfolder is noted and the loop goes on, so its siblings are still copied.
      note(CopyTree(entry.path(), destination));
    } else if (fs::is_regular_file(status)) {
      if (std::string cleared = ClearLink(destination); !cleared.empty())
        note(std::move(cleared));
      else
        note(platform::CopyFileContents(entry.path().string(), destination.string()));
    }
  }
  return first;
}

fs::path Normal(const std::string& path) {
  std::error_code error;
  // A trailing separator leaves an empty filename: "/a/b/" normalises to "/a/b/" and is cut to
  // "/a/b", so filename() names the folder; a root has no relative path and stays whole.
  fs::path normal = fs::absolute(path, error).lexically_normal();
  if (!normal.has_filename() && normal.has_relative_path())
    normal = normal.parent_path();
  return normal;
}

bool IsInside(const fs::path& path, const fs::path& folder) {
  // The comparison goes by whole components: for folder "/a/b", the path "/a/b/c" is inside and so
  // is "/a/b" itself, while "/a/bc" is not.
  auto [end, _] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return end == folder.end();
}

} // namespace

std::string CopyFolderTree(const std::string& source, const std::string& target) {
  std::error_code error;
  if (source.empty() || target.empty())
    return "Cannot copy a folder without naming both the folder and where it goes";
  const fs::path from = Normal(source);
  if (!from.has_filename() || !fs::is_directory(fs::symlink_status(from, error)))
    return Failure("copy the folder", from, "it is not a folder");

  fs::path to = Normal(target);
  const fs::file_status targetStatus = fs::symlink_status(to, error);
  // A link as the target is neither followed nor replaced: the copy has no place.
  if (fs::is_symlink(targetStatus))
    return Failure("copy into", to, "it is a symbolic link");
  // An existing folder receives the source by its name: copying "/x/pics" to "/y" makes "/y/pics".
  if (fs::is_directory(targetStatus))
    to /= from.filename();

  // Links are resolved in the parts that exist, so a target reached through a link into the source
  // is still found to lie inside it.
  const fs::path realFrom = fs::weakly_canonical(from, error);
  const fs::path realTo = fs::weakly_canonical(to, error);
  if (error)
    return Failure("copy into", to, error);
  if (IsInside(realTo, realFrom))
    return Failure("copy the folder", from, "the target lies inside it");
  return CopyTree(from, to);
}

bool CopyFolder(const std::string& source, const std::string& target) {
  return CopyFolderTree(source, target).empty();
}
