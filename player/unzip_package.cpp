#include "player/unzip_package.h"

#include "player/entry_name.h"
#include "platform/resources/file_io.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <span>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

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

std::string ZipErrorText(int code)
{
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

// Opens the folder `name` inside `parent`, making it when missing. A link in its place
// is not followed, so nothing can be led out of the unpack folder.
int OpenSubFolder(int parent, const std::string& name, UniqueFd& out)
{
  if (::mkdirat(parent, name.c_str(), kFolderMode) != 0 && errno != EEXIST) return errno;
  const int fd = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return errno;
  out = UniqueFd(fd);
  return 0;
}

int OpenFolderChain(int root, std::span<const std::string> parts, UniqueFd& out)
{
  UniqueFd current(::fcntl(root, F_DUPFD_CLOEXEC, 0));
  if (!current.Valid()) return errno;
  for (const std::string& part : parts) {
    UniqueFd next;
    if (const int error = OpenSubFolder(current.Get(), part, next)) return error;
    current = std::move(next);
  }
  out = std::move(current);
  return 0;
}

// Makes the file anew: whatever lies under its name (an earlier entry of the same name,
// or a link) is removed first, never written through.
int CreateFileIn(int folder, const std::string& name, UniqueFd& out)
{
  const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  int fd = ::openat(folder, name.c_str(), flags, kFileMode);
  if (fd < 0 && errno == EEXIST && ::unlinkat(folder, name.c_str(), 0) == 0)
    fd = ::openat(folder, name.c_str(), flags, kFileMode);
  if (fd < 0) return errno;
  out = UniqueFd(fd);
  return 0;
}

enum class EntryKind { File, Folder, Other };

EntryKind KindOf(zip_t* zip, zip_uint64_t index, const std::string& name)
{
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

// Copies the entry's data into the open file; empty on success, else why not.
std::string CopyEntryData(zip_t* zip, zip_uint64_t index, int out)
{
  ZipFile entry(zip_fopen_index(zip, index, 0));
  if (!entry) return zip_strerror(zip);
  std::vector<char> buffer(1 << 16);
  for (;;) {
    const zip_int64_t got = zip_fread(entry.get(), buffer.data(), buffer.size());
    if (got < 0) return zip_file_strerror(entry.get());  // also a damaged entry's checksum
    if (got == 0) return {};
    for (zip_int64_t done = 0; done < got;) {
      const ssize_t put = ::write(out, buffer.data() + done, static_cast<size_t>(got - done));
      if (put < 0) {
        if (errno == EINTR) continue;
        return ErrnoText(errno);
      }
      done += put;
    }
  }
}

// Unpacks one entry below `root`; empty on success or when there is nothing to make,
// else why the entry was left out.
std::string UnpackEntry(zip_t* zip, zip_uint64_t index, const std::string& name, int root, bool& wroteFile)
{
  const auto parts = SafeEntryParts(name);
  if (!parts) return "its name leads outside the book's folder";
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(zip, index, 0, &stat) != 0) return zip_strerror(zip);
  if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
    return "it is encrypted";

  const EntryKind kind = KindOf(zip, index, name);
  if (kind == EntryKind::Other) return "it is a link or a special file";
  if (parts->empty()) return {};  // the unpack folder itself
  UniqueFd folder;
  const size_t folderParts = kind == EntryKind::Folder ? parts->size() : parts->size() - 1;
  if (const int error = OpenFolderChain(root, std::span(*parts).first(folderParts), folder))
    return "its folder cannot be made: " + ErrnoText(error);
  if (kind == EntryKind::Folder) return {};

  const std::string& fileName = parts->back();
  UniqueFd file;
  if (const int error = CreateFileIn(folder.Get(), fileName, file)) return ErrnoText(error);
  std::string why = CopyEntryData(zip, index, file.Get());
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
  return {};
}

}  // namespace

TUnzipResult UnzipPackage(const std::string& archivePath, const std::string& destination)
{
  TUnzipResult result;
  int code = 0;
  const ZipArchive zip(zip_open(archivePath.c_str(), ZIP_RDONLY, &code));
  if (!zip) {
    result.Error = "its archive cannot be read (" + ZipErrorText(code) + ")";
    return result;
  }

  std::error_code ec;
  std::filesystem::create_directories(destination, ec);
  const int rootFd = ::open(destination.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (rootFd < 0) {
    result.Error = "the folder \"" + destination + "\" cannot be made (" + ErrnoText(errno) + ")";
    return result;
  }
  const UniqueFd root(rootFd);

  const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    const char* rawName = zip_get_name(zip.get(), index, ZIP_FL_ENC_GUESS);
    const std::string name = rawName ? rawName : "";
    bool wroteFile = false;
    const std::string why =
        name.empty() ? std::string("it has no name") : UnpackEntry(zip.get(), index, name, root.Get(), wroteFile);
    if (!why.empty()) result.Skipped.push_back(name + ": " + why);
    if (wroteFile) ++result.FilesWritten;
  }
  return result;
}

}  // namespace player
