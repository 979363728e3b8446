#include "editor/jobs/copy_folder.h"

#include "platform/atomic_file.h"
#include "platform/worker_job.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>
#include <variant>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string Failure(const std::string& action, const fs::path& path, const std::error_code& error) {
  return "Cannot " + action + " \"" + path.string() + "\": " + error.message();
}

std::string Failure(const std::string& action, const fs::path& path, const std::string& reason) {
  return "Cannot " + action + " \"" + path.string() + "\": " + reason;
}

// A link where a copy goes would send the copy elsewhere: it is replaced.
std::string ClearLink(const fs::path& path) {
  std::error_code error;
  if (!fs::is_symlink(fs::symlink_status(path, error))) return {};
  return fs::remove(path, error) ? std::string() : Failure("remove the link", path, error);
}

// A regular file of the folder being copied, with what its copy answered.
struct FileCopy {
  fs::path source, destination;
  std::string failure;
};

// The copy never writes through a link, so the link is looked for only when the copy failed:
// a look-up of each name beforehand would hold up the other threads' creations in the folder.
void CopyOneFile(FileCopy& file) {
  file.failure = platform::CopyFileContents(file.source.string(), file.destination.string());
  std::error_code error;
  if (file.failure.empty() || !fs::is_symlink(fs::symlink_status(file.destination, error))) return;
  file.failure = ClearLink(file.destination);
  if (file.failure.empty()) file.failure = platform::CopyFileContents(file.source.string(), file.destination.string());
}

// Copying small files is mostly opening and creating them, which the file system does for a
// few threads at once: a folder of a few hundred thumbnails copies in about half the time on
// three or four threads, and more gain nothing. A thread for fewer files than this costs more
// than it saves.
constexpr std::size_t kFilesPerThread = 16;
constexpr unsigned kMaxThreads = 4;

unsigned ThreadsFor(std::size_t files) {
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  return static_cast<unsigned>(std::min<std::size_t>({files / kFilesPerThread, kMaxThreads, cores}));
}

// Each copy answers into its own entry, so the caller still reads the failures in the
// folder's order whichever thread met them first.
void CopyFiles(std::vector<FileCopy>& files) {
  std::atomic<std::size_t> next = 0;
  std::mutex thrownGuard;
  std::exception_ptr thrown;
  const auto work = [&] {
    try {
      for (std::size_t i; (i = next++) < files.size();) CopyOneFile(files[i]);
    } catch (...) {
      next = files.size();
      const std::lock_guard lock(thrownGuard);
      if (!thrown) thrown = std::current_exception();
    }
  };
  {
    // A helper no thread has taken up by the time this one has copied the rest finds nothing
    // left when its wait (the destructor) runs it.
    std::vector<platform::WorkerJob> helpers;
    for (unsigned t = 1, threads = ThreadsFor(files.size()); t < threads; ++t)
      helpers.emplace_back([&work](const std::atomic<bool>&) { work(); });
    work();
  }
  if (thrown) std::rethrow_exception(thrown);
}

// Copies what it can and answers the first failure, so one bad file costs no other.
std::string CopyTree(const fs::path& source, const fs::path& target) {
  std::error_code error;
  if (std::string cleared = ClearLink(target); !cleared.empty()) return cleared;
  if (!fs::is_directory(fs::symlink_status(target, error)) && !fs::create_directory(target, error))
    return Failure("create the folder", target, error ? error : std::make_error_code(std::errc::file_exists));

  fs::directory_iterator entries(source, error);
  if (error) return Failure("read the folder", source, error);
  // The entries in the folder's order: a file by its place among `files`, a folder by its path.
  std::vector<std::variant<std::size_t, fs::path>> order;
  std::vector<FileCopy> files;
  // A listing that breaks off still lets what was listed be copied before the caller hears of it.
  std::exception_ptr listing;
  try {
    for (const fs::directory_entry& entry : entries) {
      const fs::file_status status = entry.symlink_status(error);
      if (fs::is_directory(status)) {
        order.emplace_back(entry.path());
      } else if (fs::is_regular_file(status)) {
        order.emplace_back(files.size());
        files.push_back({entry.path(), target / entry.path().filename(), {}});
      }
    }
  } catch (...) {
    listing = std::current_exception();
  }
  CopyFiles(files);

  std::string first;
  for (const auto& item : order) {
    std::string failure = std::holds_alternative<std::size_t>(item)
                              ? std::move(files[std::get<std::size_t>(item)].failure)
                              : CopyTree(std::get<fs::path>(item), target / std::get<fs::path>(item).filename());
    if (first.empty()) first = std::move(failure);
  }
  if (listing) std::rethrow_exception(listing);
  return first;
}

fs::path Normal(const std::string& path) {
  std::error_code error;
  fs::path normal = fs::absolute(path, error).lexically_normal();
  if (!normal.has_filename() && normal.has_relative_path()) normal = normal.parent_path();
  return normal;
}

bool IsInside(const fs::path& path, const fs::path& folder) {
  auto [end, _] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return end == folder.end();
}

}  // namespace

std::string CopyFolderTree(const std::string& source, const std::string& target) {
  std::error_code error;
  if (source.empty() || target.empty()) return "Cannot copy a folder without naming both the folder and where it goes";
  const fs::path from = Normal(source);
  if (!from.has_filename() || !fs::is_directory(fs::symlink_status(from, error)))
    return Failure("copy the folder", from, "it is not a folder");

  fs::path to = Normal(target);
  const fs::file_status targetStatus = fs::symlink_status(to, error);
  // A link as the target is neither followed nor replaced: the copy has no place.
  if (fs::is_symlink(targetStatus)) return Failure("copy into", to, "it is a symbolic link");
  if (fs::is_directory(targetStatus)) to /= from.filename();

  const fs::path realFrom = fs::weakly_canonical(from, error);
  const fs::path realTo = fs::weakly_canonical(to, error);
  if (error) return Failure("copy into", to, error);
  if (IsInside(realTo, realFrom)) return Failure("copy the folder", from, "the target lies inside it");
  return CopyTree(from, to);
}

bool CopyFolder(const std::string& source, const std::string& target) { return CopyFolderTree(source, target).empty(); }

std::string CopyFilesInto(const std::vector<std::string>& sources, const std::string& target) {
  std::error_code error;
  const fs::path to = Normal(target);
  if (fs::is_symlink(fs::symlink_status(to, error))) return Failure("copy into", to, "it is a symbolic link");
  if (!fs::is_directory(fs::symlink_status(to, error)) && !fs::create_directories(to, error))
    return Failure("create the folder", to, error ? error : std::make_error_code(std::errc::file_exists));
  std::vector<FileCopy> files;
  std::vector<fs::path> names;
  for (const std::string& source : sources) {
    const fs::path name = fs::path(source).filename();
    if (name.empty() || std::find(names.begin(), names.end(), name) != names.end()) continue;
    // As in a folder copy, a link is never followed, nor a folder that is one.
    const fs::path from = Normal(source);
    if (fs::is_symlink(fs::symlink_status(from, error)) ||
        fs::is_symlink(fs::symlink_status(from.parent_path(), error)))
      return Failure("copy", from, "it is reached through a symbolic link");
    names.push_back(name);
    files.push_back({fs::path(source), to / name, {}});
  }
  CopyFiles(files);
  for (FileCopy& file : files)
    if (!file.failure.empty()) return std::move(file.failure);
  return {};
}
