#pragma once

// What a document is read from: a size, then the bytes from the start.

#include <cstdint>
#include <filesystem>
#include <iosfwd>

#include <memory>
#include <string_view>

namespace pdfreader {

// A read-only mapping of a whole file; the bytes stay valid until it is destroyed. A file cut
// short by another program while it is mapped is outside what the reader can guard against.
class TPDFFileMapping {
 public:
  TPDFFileMapping(const void* address, std::size_t size) : FAddress(address), FSize(size) {}
  ~TPDFFileMapping();
  TPDFFileMapping(const TPDFFileMapping&) = delete;
  TPDFFileMapping& operator=(const TPDFFileMapping&) = delete;
  std::string_view Text() const { return {static_cast<const char*>(FAddress), FSize}; }
  // Gives the pages of [from, to) back to the system; they are read again when next touched.
  void Release(std::size_t from, std::size_t to) const;

 private:
  const void* FAddress;
  std::size_t FSize;
};

class TPDFInput {
 public:
  virtual ~TPDFInput() = default;
  // The whole input mapped into memory, when the input is a file that can be mapped; the
  // document then reads it in place instead of copying it.
  virtual std::unique_ptr<TPDFFileMapping> Map() { return nullptr; }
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
  std::unique_ptr<TPDFFileMapping> Map() override;
  std::int64_t Size() override;
  std::int64_t Read(char* buffer, std::int64_t n) override;
  int LastError() const override { return FLastError; }

 private:
  int FHandle = -1;
  int FLastError = 0;
};

}  // namespace pdfreader
