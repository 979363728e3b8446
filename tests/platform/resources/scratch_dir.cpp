/*
 * Supplies the resource tests with their files: a copy of the running program, found through the
 * Linux /proc/self/exe link, and whole-file binary read and write helpers that throw
 * std::runtime_error when a stream fails.
 */
#include "scratch_dir.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

std::string CopyOfThisProgram(const ScopedTempDir& dir, const std::string& name) {
  const std::string copy = dir / name;
  // copy_file with default options throws if a file of that name already exists in the folder, so
  // each name can be copied only once per folder.
  std::filesystem::copy_file(std::filesystem::read_symlink("/proc/self/exe"), copy);
  return copy;
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // The check comes after the write, so it catches a failure either to open the file or to write
  // all of the bytes.
  if (!out) throw std::runtime_error("cannot write " + path);
}
