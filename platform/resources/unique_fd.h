#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// An open file descriptor that closes itself.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd();

  int Get() const { return fd_; }
  bool IsOpen() const { return fd_ >= 0; }
  int Release();

 private:
  int fd_ = -1;
};

// Opens `path` with the open(2) flags; returns 0 or the errno value.
int OpenFile(const std::string& path, int flags, UniqueFd& out);
// Size of the open file; returns 0 or the errno value.
int FileSize(int fd, std::uint64_t& size);
// Reads exactly out.size() bytes at `offset`; a short file gives EIO.
int ReadAt(int fd, std::uint64_t offset, std::span<std::uint8_t> out);
// Writes all of `data` at `offset`; returns 0 or the errno value.
int WriteAt(int fd, std::uint64_t offset, std::span<const std::uint8_t> data);
