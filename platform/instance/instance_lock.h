#pragma once

#include <filesystem>
#include <string>

// Keeps a second copy of a program from starting: an exclusive lock on a file named
// after the program's title. The kernel drops the lock when the process ends, so a
// crashed copy never blocks the next start.
class InstanceLock {
 public:
  enum class Outcome {
    Acquired,       // this process is the only copy
    HeldElsewhere,  // another process holds the lock
    Unavailable     // no lock could be taken at all (folder or file unusable)
  };

  // Takes the lock on <folder>/<name>.lock, creating the folder (mode 0700) and the
  // file (mode 0600) when missing. Never waits.
  static InstanceLock Acquire(const std::filesystem::path& folder, const std::string& name);

  InstanceLock(InstanceLock&& other) noexcept;
  InstanceLock& operator=(InstanceLock&& other) noexcept;
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;
  ~InstanceLock();

  Outcome State() const { return FOutcome; }
  const std::filesystem::path& Path() const { return FPath; }

 private:
  InstanceLock(Outcome outcome, int fd, std::filesystem::path path);
  void Release();

  Outcome FOutcome = Outcome::Unavailable;
  int FFd = -1;
  std::filesystem::path FPath;
};

// The file name used for a title: separators and NULs cannot name a single file.
std::string LockFileName(const std::string& title);
