/*
 * String helpers split and join "/"-separated paths, and the program's and user's folders are
 * looked up through the platform layer. A writer saves text with CR LF line ends. ExtractFileExt
 * and FileNameNoExt build on ExtractFileName, and AppFilePath builds on AppFolder.
 */
#include "common/paths.h"

#include "platform/atomic_file.h"
#include "platform/special_folders.h"

#include <stdexcept>

namespace common {

std::string AddBackslash(std::string_view path) {
  std::string result(path);
  if (!result.empty() && result.back() != '/') result += '/';
  return result;
}

std::string ExtractFileName(std::string_view path) {
  const size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string ExtractFilePath(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string ExtractFileExt(std::string_view path) {
  const std::string name = ExtractFileName(path);
  const size_t dot = name.rfind('.');
  // Only the name part is searched: "dir/a.tar.gz" gives ".gz", while "dir.x/readme" gives "".
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string FileNameNoExt(std::string_view path) {
  const std::string name = ExtractFileName(path);
  // Removing the extension's length keeps "a.tar" from "a.tar.gz" and the whole of "readme".
  return name.substr(0, name.size() - ExtractFileExt(name).size());
}

std::string GetAppExeName() { return platform::RunningProgramPath(); }

std::string AppFolder() { return AddBackslash(ExtractFilePath(GetAppExeName())); }

std::string AppFilePath(std::string_view fileName) { return AppFolder() + std::string(fileName); }

std::string GetCommonAppDataFolder() {
  const std::string folder = platform::UserDataFolder();
  if (folder.empty())
    throw std::runtime_error(
        "Cannot find the folder for this user's data: "
        "neither XDG_DATA_HOME nor a home folder is set.");
  return folder;
}

std::string GetMyDocumentsFolder() { return AddBackslash(platform::UserDocumentsFolder()); }

void SaveTextToFile(const std::string& fileName, std::string_view text) {
  std::string data;
  while (!text.empty()) {
    // A line ends at CR, LF or CR LF: "a\nb\r\nc" becomes "a\r\nb\r\nc\r\n". A text that already
    // ends in a break gets no extra empty line, because the loop stops once the text is used up.
    const size_t end = text.find_first_of("\r\n");
    data += text.substr(0, end);
    data += "\r\n";
    if (end == std::string_view::npos) break;
    // Both characters of a CR LF pair are skipped together, so the pair is not read as two breaks.
    text.remove_prefix(end + (text.substr(end, 2) == "\r\n" ? 2 : 1));
  }
  const std::string error = platform::WriteFileAtomically(fileName, data);
  if (!error.empty()) throw std::runtime_error("Cannot create file \"" + fileName + "\". " + error);
}

}  // namespace common
