#pragma once

// What a document is read from: a size, then the bytes from the start.

#include <cstdint>
#include <filesystem>
#include <iosfwd>

namespace pdfreader {

class TPDFInput {
public:
  virtual ~TPDFInput() = default;
  virtual std::int64_t Size() = 0;
  // Reads up to n bytes; returns how many were read.
  virtual std::int64_t Read(char* buffer, std::int64_t n) = 0;
  // The system's error code of the last failed read, 0 when there is none.
  virtual int LastError() const { return 0; }
};

class TPDFStdInput : public TPDFInput {
public:
  explicit TPDFStdInput(std::istream& stream) : FStream(stream) {}
  std::int64_t Size() override;
  std::int64_t Read(char* buffer, std::int64_t n) override;

private:
  std::istream& FStream;
};

// A regular file opened for reading. Folders, devices and pipes are refused when opening, so a
// load never waits on a pipe or reads a device without end.
class TPDFFileInput : public TPDFInput {
public:
  explicit TPDFFileInput(const std::filesystem::path& path);
  ~TPDFFileInput() override;
  TPDFFileInput(const TPDFFileInput&) = delete;
  TPDFFileInput& operator=(const TPDFFileInput&) = delete;

  bool IsOpen() const { return FHandle >= 0; }
  std::int64_t Size() override;
  std::int64_t Read(char* buffer, std::int64_t n) override;
  int LastError() const override { return FLastError; }

private:
  int FHandle = -1;
  int FLastError = 0;
};

} // namespace pdfreader
