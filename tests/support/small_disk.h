#pragma once

#include <sys/mount.h>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

// A disk of a few kilobytes, mounted at `folder` for the life of the object, on which
// writes soon fail with "No space left on device". Mounting takes root with the right to
// mount; where that is missing, Mounted() is false and Reason() says why, for the test to
// skip.
class SmallDisk {
 public:
  SmallDisk(const std::string& folder, std::size_t kilobytes) : FFolder(folder) {
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const std::string options = "size=" + std::to_string(kilobytes) + "k,mode=0755";
    if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0)
      FMounted = true;
    else
      FReason = std::string("a small disk cannot be mounted here: ") + std::strerror(errno);
  }
  ~SmallDisk() {
    if (FMounted) ::umount2(FFolder.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool Mounted() const { return FMounted; }
  // From now on nothing on the disk can be written ("Read-only file system").
  bool MakeReadOnly() const {
    return FMounted && ::mount(nullptr, FFolder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }
  const std::string& Reason() const { return FReason; }

 private:
  std::string FFolder;
  bool FMounted = false;
  std::string FReason;
};
