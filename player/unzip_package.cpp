#include "player/unzip_package.h"

#include "common/folder_tree.h"
#include "common/private_folder.h"
#include "platform/resources/file_io.h"
#include "player/archive_source.h"
#include "player/entry_name.h"
#include "player/zip_end_record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <zip.h>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <span>
#include <unordered_set>

namespace player {

namespace {

struct ZipDiscard {
  void operator()(zip_t* zip) const { zip_discard(zip); }
};
struct ZipFileClose {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using ZipArchive = std::unique_ptr<zip_t, ZipDiscard>;
using ZipFile = std::unique_ptr<zip_file_t, ZipFileClose>;

constexpr mode_t kFolderMode = 0755;
constexpr mode_t kFileMode = 0644;

std::string ErrnoText(int error) { return std::strerror(error); }

std::string ZipErrorText(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

// Counts what is written against what the book will take, and asks whether to go on.
struct Meter {
  std::uint64_t Done = 0;
  std::uint64_t Total = 0;
  const TUnzipProgress& Progress;
  std::uint64_t Block = 4096;
  bool Stopped = false;

  bool Tell() {
    if (!Stopped && Progress && !Progress(Done, Total)) Stopped = true;
    return !Stopped;
  }
};

// What a file of `size` bytes takes on disk, as the bounds count it.
std::uint64_t FileCost(std::uint64_t size, std::uint64_t block) {
  if (size > UINT64_MAX - block) return UINT64_MAX;
  return std::max<std::uint64_t>(1, (size + block - 1) / block) * block;
}

// Opens the folder `name` inside `parent`, making it when missing. A link in its place
// is not followed, so nothing can be led out of the unpack folder.
int OpenSubFolder(int parent, const std::string& name, UniqueFd& out, Meter& meter) {
  if (::mkdirat(parent, name.c_str(), kFolderMode) == 0) {
    meter.Done += meter.Block;
    if (!meter.Tell()) return ECANCELED;
  } else if (errno != EEXIST) {
    return errno;
  }
  const int fd = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return errno;
  out = UniqueFd(fd);
  return 0;
}

int OpenFolderChain(int root, std::span<const std::string> parts, UniqueFd& out, Meter& meter) {
  UniqueFd current(::fcntl(root, F_DUPFD_CLOEXEC, 0));
  if (!current.Valid()) return errno;
  for (const std::string& part : parts) {
    UniqueFd next;
    if (const int error = OpenSubFolder(current.Get(), part, next, meter)) return error;
    current = std::move(next);
  }
  out = std::move(current);
  return 0;
}

// Makes the file anew: whatever lies under its name (an earlier entry of the same name,
// or a link) is removed first, never written through.
int CreateFileIn(int folder, const std::string& name, UniqueFd& out) {
  const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  int fd = ::openat(folder, name.c_str(), flags, kFileMode);
  if (fd < 0 && errno == EEXIST && ::unlinkat(folder, name.c_str(), 0) == 0)
    fd = ::openat(folder, name.c_str(), flags, kFileMode);
  if (fd < 0) return errno;
  out = UniqueFd(fd);
  return 0;
}

enum class EntryKind { File, Folder, Other };

EntryKind KindOf(zip_t* zip, zip_uint64_t index, const std::string& name) {
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(zip, index, 0, &system, &attributes) == 0 && system == ZIP_OPSYS_UNIX) {
    const mode_t type = (attributes >> 16) & S_IFMT;
    if (type == S_IFDIR) return EntryKind::Folder;
    if (type != 0 && type != S_IFREG) return EntryKind::Other;  // links, devices, pipes
  }
  if (name.back() == '/' || name.back() == '\\') return EntryKind::Folder;
  return EntryKind::File;
}

constexpr char kLargerThanDeclared[] = "its data is larger than the archive says";
constexpr char kStopped[] = "unpacking was stopped";

// Copies the entry's data into the open file, never more than the `declared` bytes the
// archive's directory gives: a lying entry is stopped before it can fill the disk. Empty
// on success, else why not.
std::string CopyEntryData(zip_t* zip, zip_uint64_t index, std::uint64_t declared, int out, Meter& meter) {
  ZipFile entry(zip_fopen_index(zip, index, 0));
  if (!entry) return zip_strerror(zip);
  std::vector<char> buffer(1 << 16);
  std::uint64_t copied = 0;
  for (;;) {
    const zip_int64_t got = zip_fread(entry.get(), buffer.data(), buffer.size());
    if (got < 0) return zip_file_strerror(entry.get());  // also a damaged entry's checksum
    if (got == 0) return {};
    if (static_cast<std::uint64_t>(got) > declared - copied) return kLargerThanDeclared;
    copied += static_cast<std::uint64_t>(got);
    for (zip_int64_t done = 0; done < got;) {
      const ssize_t put = ::write(out, buffer.data() + done, static_cast<size_t>(got - done));
      if (put < 0) {
        if (errno == EINTR) continue;
        return ErrnoText(errno);
      }
      done += put;
    }
    meter.Done += static_cast<std::uint64_t>(got);
    if (!meter.Tell()) return kStopped;
  }
}

// Folders are opened one below the other, so unpacking itself never meets the path limit;
// a file beyond it could not be named by any path, so the book could never read it.
bool FitsPathLimit(const std::string& destination, const std::vector<std::string>& parts) {
  std::size_t length = destination.size();
  for (const std::string& part : parts) length += 1 + part.size();
  return length < PATH_MAX;
}

// Unpacks one entry below `root`; empty on success or when there is nothing to make,
// else why the entry was left out.
std::string UnpackEntry(zip_t* zip, zip_uint64_t index, const std::string& name, const std::string& destination,
                        int root, Meter& meter, bool& wroteFile) {
  const auto parts = SafeEntryParts(name);
  if (!parts) return "its name leads outside the book's folder";
  if (!FitsPathLimit(destination, *parts)) return "its path is longer than this system allows";
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(zip, index, 0, &stat) != 0) return zip_strerror(zip);
  if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE) return "it is encrypted";

  const EntryKind kind = KindOf(zip, index, name);
  if (kind == EntryKind::Other) return "it is a link or a special file";
  if (parts->empty()) return {};  // the unpack folder itself
  UniqueFd folder;
  const size_t folderParts = kind == EntryKind::Folder ? parts->size() : parts->size() - 1;
  if (const int error = OpenFolderChain(root, std::span(*parts).first(folderParts), folder, meter))
    return error == ECANCELED ? kStopped : "its folder cannot be made: " + ErrnoText(error);
  if (kind == EntryKind::Folder) return {};

  const std::string& fileName = parts->back();
  UniqueFd file;
  if (const int error = CreateFileIn(folder.Get(), fileName, file)) return ErrnoText(error);
  const std::uint64_t declared = (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
  const std::uint64_t doneBefore = meter.Done;
  std::string why = CopyEntryData(zip, index, declared, file.Get(), meter);
  if (why.empty() && (stat.valid & ZIP_STAT_MTIME)) {
    const timespec times[2] = {{0, UTIME_OMIT}, {stat.mtime, 0}};
    ::futimens(file.Get(), times);  // only a nicety; the file is whole either way
  }
  if (!why.empty()) {
    file = UniqueFd();
    ::unlinkat(folder.Get(), fileName.c_str(), 0);  // no half files for the book to trip over
    return why;
  }
  wroteFile = true;
  meter.Done = doneBefore + FileCost(declared, meter.Block);  // the rest of its last block
  return {};
}

std::string Megabytes(std::uint64_t bytes) { return std::to_string((bytes + (1 << 20) - 1) >> 20) + " MB"; }

std::string TooManyEntries(std::uint64_t count, const TUnzipLimits& limits) {
  return "it holds " + std::to_string(count) + " files, more than the " + std::to_string(limits.MaxEntries) +
         " a book may have";
}

// Why the archive's directory is not even read, judged from the end records the library
// will look at; empty when it may be. Only an end record whose comment runs to the end of
// the archive has its directory read (`OpenArchiveFile`), so the bounds hold for that one;
// more than one record claiming to close the archive would leave open which directory is
// meant, and opening would cost a directory's reading for each. Every record still counts
// with its entries: the library makes room for them before it passes a record by.
std::string EndRecordRefusal(int archive, const TUnzipLimits& limits) {
  const std::vector<TZipEndRecord> records = ReadZipEnd(archive);
  const TZipEndRecord* closing = nullptr;
  for (const TZipEndRecord& end : records) {
    if (end.Entries > static_cast<std::uint64_t>(limits.MaxEntries)) return TooManyEntries(end.Entries, limits);
    if (!end.ClosesTheArchive()) continue;
    if (closing) return "it has more than one end record, so which files it holds is not clear";
    closing = &end;
  }
  if (closing && closing->DirectoryBytes > limits.MaxDirectoryBytes)
    return "its list of files takes " + Megabytes(closing->DirectoryBytes) + ", more than the " +
           Megabytes(limits.MaxDirectoryBytes) + " a book's may take";
  return {};  // with no end record at all, the ZIP reader tells what is wrong
}

// What unpacking the whole book makes: files and folders, also the folders that only the
// names of entries hold, and what they take on disk.
struct Footprint {
  std::uint64_t Files = 0;
  std::uint64_t Folders = 0;
  std::uint64_t Bytes = 0;
};

std::uint64_t Add(std::uint64_t a, std::uint64_t b) { return b > UINT64_MAX - a ? UINT64_MAX : a + b; }

Footprint FootprintOf(zip_t* zip, zip_int64_t count, std::uint64_t block) {
  Footprint footprint;
  // Each folder is known by a hash of its path built part by part, so a chain thousands of
  // levels deep costs one number per level, not its whole path.
  std::unordered_set<std::uint64_t> folders;
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    const char* rawName = zip_get_name(zip, index, ZIP_FL_ENC_GUESS);
    if (!rawName || !*rawName) continue;
    const auto parts = SafeEntryParts(rawName);
    if (!parts) continue;
    const EntryKind kind = KindOf(zip, index, rawName);
    if (kind == EntryKind::Other) continue;
    const std::size_t folderParts = kind == EntryKind::Folder || parts->empty() ? parts->size() : parts->size() - 1;
    std::uint64_t path = 0xcbf29ce484222325ULL;
    for (std::size_t p = 0; p < folderParts; ++p) {
      path = (path ^ std::hash<std::string>{}((*parts)[p])) * 0x100000001b3ULL + p;
      if (folders.insert(path).second) ++footprint.Folders;
    }
    if (kind != EntryKind::File || parts->empty()) continue;
    zip_stat_t stat;
    zip_stat_init(&stat);
    const std::uint64_t size =
        zip_stat_index(zip, index, 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
    ++footprint.Files;
    footprint.Bytes = Add(footprint.Bytes, FileCost(size, block));
  }
  footprint.Bytes =
      Add(footprint.Bytes, footprint.Folders > UINT64_MAX / block ? UINT64_MAX : footprint.Folders * block);
  return footprint;
}

// Why the book cannot be unpacked at all, judged from its directory before anything is
// written; empty when it may be.
std::string RefusalOf(zip_t* zip, zip_int64_t count, std::uint64_t archiveSize, const std::string& destination,
                      const TUnzipLimits& limits, Meter& meter) {
  if (count > limits.MaxEntries) return TooManyEntries(static_cast<std::uint64_t>(count), limits);
  struct statvfs space {};
  const bool spaceKnown = ::statvfs(destination.c_str(), &space) == 0;
  meter.Block = std::max<std::uint64_t>(limits.BlockBytes, spaceKnown ? space.f_frsize : 0);
  const Footprint footprint = FootprintOf(zip, count, meter.Block);
  meter.Total = footprint.Bytes;
  const std::uint64_t made = Add(footprint.Files, footprint.Folders);
  if (made > static_cast<std::uint64_t>(limits.MaxEntries))
    return "it makes " + std::to_string(made) + " files and folders, more than the " +
           std::to_string(limits.MaxEntries) + " a book may have";
  const std::uint64_t bound = archiveSize > (UINT64_MAX - limits.ExpansionAllowance) / limits.ExpansionFactor
                                  ? UINT64_MAX
                                  : Add(archiveSize * limits.ExpansionFactor + limits.ExpansionAllowance,
                                        static_cast<std::uint64_t>(count) * meter.Block);
  if (footprint.Bytes > bound)
    return "its files would take " + Megabytes(footprint.Bytes) + ", far more than a book of " +
           Megabytes(archiveSize) + " can hold";
  if (spaceKnown) {
    const std::uint64_t free = std::uint64_t{space.f_bavail} * space.f_frsize;
    if (footprint.Bytes > free)
      return "its files need " + Megabytes(footprint.Bytes) + " but only " + Megabytes(free) + " are free in \"" +
             destination + "\"";
    if (space.f_files != 0 && made > space.f_favail)
      return "it makes " + std::to_string(made) + " files and folders but only " + std::to_string(space.f_favail) +
             " more fit in \"" + destination + "\"";
  }
  return {};
}

// The folder itself stays: the running player holds it.
void EmptyFolder(const std::string& folder) {
  common::DeleteFolderContents(folder);
  CreatePrivateFolder(folder);
}

}  // namespace

TUnzipResult UnzipPackage(int archive, const std::string& destination, const TUnzipLimits& limits,
                          const TUnzipProgress& progress) {
  TUnzipResult result;
  Meter meter{0, 0, progress};
  // Reading the directory takes memory by the entry; a book that holds more than it may is
  // refused before that.
  result.Error = EndRecordRefusal(archive, limits);
  if (!result.Error.empty() || !meter.Tell()) {
    if (meter.Stopped) result.Error = kStopped;
    EmptyFolder(destination);
    return result;
  }
  int code = 0;
  const ZipArchive zip(OpenArchiveFile(
      archive, [&meter] { return meter.Tell(); }, code));
  if (!zip) {
    // Read checking its consistency, the archive is refused when two entries share a name.
    const std::string why = code == ZIP_ER_EXISTS ? "two of its files have the same name" : ZipErrorText(code);
    result.Error = meter.Stopped ? std::string(kStopped) : "its archive cannot be read (" + why + ")";
    EmptyFolder(destination);
    return result;
  }

  const int rootFd = CreatePrivateFolder(destination)
                         ? ::open(destination.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)
                         : -1;
  if (rootFd < 0) {
    result.Error = "the folder \"" + destination + "\" cannot be made (" + ErrnoText(errno) + ")";
    return result;
  }
  const UniqueFd root(rootFd);
  const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
  std::uint64_t archiveSize = 0;
  FileSize(archive, archiveSize);
  result.Error = RefusalOf(zip.get(), count, archiveSize, destination, limits, meter);
  const zip_int64_t unpacked = result.Error.empty() ? count : 0;

  for (zip_int64_t i = 0; i < unpacked && meter.Tell(); ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    const char* rawName = zip_get_name(zip.get(), index, ZIP_FL_ENC_GUESS);
    const std::string name = rawName ? rawName : "";
    bool wroteFile = false;
    const std::string why = name.empty()
                                ? std::string("it has no name")
                                : UnpackEntry(zip.get(), index, name, destination, root.Get(), meter, wroteFile);
    if (why == kLargerThanDeclared) {
      result.Error = "the file \"" + NameForMessage(name) + "\" in it holds more data than its archive says";
      break;
    }
    if (!why.empty() && why != kStopped) result.Skipped.push_back(NameForMessage(name) + ": " + why);
    if (wroteFile) ++result.FilesWritten;
  }
  if (meter.Stopped) result.Error = kStopped;
  if (!result.Error.empty()) {
    EmptyFolder(destination);
    result.Skipped.clear();
    result.FilesWritten = 0;
  }
  return result;
}

TUnzipResult UnzipPackage(const std::string& archivePath, const std::string& destination, const TUnzipLimits& limits,
                          const TUnzipProgress& progress) {
  UniqueFd archive;
  if (const int error = OpenFile(archivePath, O_RDONLY, archive)) {
    TUnzipResult result;
    result.Error = "its archive cannot be read (" + ErrnoText(error) + ")";
    return result;
  }
  return UnzipPackage(archive.Get(), destination, limits, progress);
}

}  // namespace player
