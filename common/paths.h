#pragma once

#include <string>
#include <string_view>

// Paths of the program, the user's special folders and file-name parts. Paths use "/";
// a folder path "with trailing separator" ends in "/".
namespace common {

// The path with "/" appended unless it already ends with one; empty stays empty.
std::string AddBackslash(std::string_view path);

// Text after the last "/".
std::string ExtractFileName(std::string_view path);
// Everything up to and including the last "/".
std::string ExtractFilePath(std::string_view path);
// From the last "." of the file name on, dot included; empty when there is none.
std::string ExtractFileExt(std::string_view path);
// The file name without its extension.
std::string FileNameNoExt(std::string_view path);

// Full path of the running program, whatever its length.
std::string GetAppExeName();
// The program's folder with trailing "/".
std::string AppFolder();
// A file of the installation: the program folder followed by `fileName` (which may hold
// sub-folders, as in "Default/logo.jpg"); the file need not exist.
std::string AppFilePath(std::string_view fileName);

// The user's data folder (XDG_DATA_HOME, else ~/.local/share), without trailing "/".
// Raises std::runtime_error when the user has no home folder, so that nothing is ever
// built below the file-system root.
std::string GetCommonAppDataFolder();

// The user's documents folder, else the home folder, with trailing "/"; empty when the
// user has no home folder.
std::string GetMyDocumentsFolder();

// Writes `text` as lines, each followed by CR LF; an existing file is replaced whole.
// Raises std::runtime_error when the file cannot be written (an old file then stays).
void SaveTextToFile(const std::string& fileName, std::string_view text);

}  // namespace common
