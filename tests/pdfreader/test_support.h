#pragma once

// Helpers shared by the reader's tests: a temporary folder, running a Debian reference tool,
// and a writer for small PDF files with correct cross-reference tables.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace pdfreader::testing_support {

class TempDir {
 public:
  TempDir() {
    std::random_device device;
    FPath = std::filesystem::temp_directory_path() /
            ("leafcast-pdf-" + std::to_string(device()) + std::to_string(device()));
    std::filesystem::create_directories(FPath);
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(FPath, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::filesystem::path operator/(const std::string& name) const { return FPath / name; }
  const std::filesystem::path& Path() const { return FPath; }

 private:
  std::filesystem::path FPath;
};

struct CommandResult {
  int Status = -1;
  std::string Output;
};

// Runs a shell command line built by the test itself (never from file content).
inline CommandResult RunCommand(const std::string& command) {
  CommandResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[65536];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.Output.append(buffer, n);
  result.Status = pclose(pipe);
  return result;
}

inline bool HaveTool(const std::string& name) {
  return RunCommand("command -v " + name + " >/dev/null 2>&1").Status == 0;
}

inline std::string Quote(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// "<< dict /Length n >> stream ... endstream" for an object body.
inline std::string StreamBody(const std::string& dictEntries, const std::string& data) {
  return "<< " + dictEntries + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

// Writes objects in number order with a classic cross-reference table.
class PdfBuilder {
 public:
  void Add(int number, const std::string& body) { FObjects[number] = body; }
  // An object stored in an object stream (for BuildWithXRefStream).
  void AddCompressed(int number, int container, int index) { FCompressed[number] = {container, index}; }
  // Offsets of the objects in the last built file.
  const std::map<int, std::size_t>& Offsets() const { return FOffsets; }

  std::string Build(const std::string& trailerEntries, const std::string& header = "%PDF-1.4\n") {
    int size = 1;
    std::string out = WriteObjects(header, size);
    const std::size_t xref = out.size();
    out += "xref\n0 " + std::to_string(size) + "\n0000000000 65535 f \n";
    for (int n = 1; n < size; ++n) {
      char line[32];
      const auto it = FOffsets.find(n);
      if (it != FOffsets.end())
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", it->second);
      else
        std::snprintf(line, sizeof line, "0000000000 65535 f \n");
      out += line;
    }
    out += "trailer\n<< /Size " + std::to_string(size) + " " + trailerEntries + " >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return out;
  }

  // The same objects with a cross-reference stream (/W [1 4 2]) as the only section.
  std::string BuildWithXRefStream(const std::string& trailerEntries, const std::string& header = "%PDF-1.5\n") {
    int size = 1;
    std::string out = WriteObjects(header, size);
    for (const auto& entry : FCompressed) size = std::max(size, entry.first + 1);
    const int self = size++;
    const std::size_t xref = out.size();
    FOffsets[self] = xref;
    std::string data;
    auto field = [&data](unsigned long value, int width) {
      for (int i = width - 1; i >= 0; --i) data += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    for (int n = 0; n < size; ++n) {
      const auto offset = FOffsets.find(n);
      const auto compressed = FCompressed.find(n);
      if (offset != FOffsets.end()) {
        field(1, 1), field(offset->second, 4), field(0, 2);
      } else if (compressed != FCompressed.end()) {
        field(2, 1), field(static_cast<unsigned long>(compressed->second.first), 4),
            field(static_cast<unsigned long>(compressed->second.second), 2);
      } else {
        field(0, 1), field(0, 4), field(n == 0 ? 65535 : 0, 2);
      }
    }
    out += std::to_string(self) + " 0 obj\n<< /Type /XRef /Size " + std::to_string(size) + " /W [1 4 2] " +
           trailerEntries + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
           "\nendstream\nendobj\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return out;
  }

 private:
  // The header and every object in number order; size becomes one past the highest number.
  std::string WriteObjects(const std::string& header, int& size) {
    std::string out = header;
    FOffsets.clear();
    for (const auto& [number, body] : FObjects) {
      FOffsets[number] = out.size();
      out += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
      size = std::max(size, number + 1);
    }
    return out;
  }

  std::map<int, std::string> FObjects;
  std::map<int, std::pair<int, int>> FCompressed;
  std::map<int, std::size_t> FOffsets;
};

// An object stream holding the given object texts, numbered from first.
inline std::string ObjectStreamBody(int first, const std::vector<std::string>& objects) {
  std::string header;
  std::string body;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    header += std::to_string(first + static_cast<int>(i)) + " " + std::to_string(body.size()) + " ";
    body += objects[i] + "\n";
  }
  return StreamBody("/Type /ObjStm /N " + std::to_string(objects.size()) + " /First " + std::to_string(header.size()),
                    header + body);
}

}  // namespace pdfreader::testing_support
