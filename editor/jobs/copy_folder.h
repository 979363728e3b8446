#pragma once

#include <string>
#include <vector>

// Copies the folder tree `source` the way the desktop's copy command places it: into
// `target` when that is an existing folder, else as `target` itself. Files already
// there are replaced without asking. Only folders and regular files are copied;
// symbolic links are neither followed nor copied, in the source or in the target. A
// target inside the source, and a target that is itself a link, are refused. Returns
// whether everything was copied.
bool CopyFolder(const std::string& source, const std::string& target);

// CopyFolder for callers that must say why a copy failed: empty when everything was
// copied, else the first failure, naming the file or folder and the system's reason
// (such as "No space left on device"). What could be copied is copied all the same.
std::string CopyFolderTree(const std::string& source, const std::string& target);

// Copies each of the files `sources` into the folder `target` (made when missing) under its
// own file name, replacing what is there and nothing else. A file that is a link, or lies
// in a folder that is one, is refused. A file named twice is copied once. Answers as CopyFolderTree: empty when
// every file was copied, else the first failure (a missing file included).
std::string CopyFilesInto(const std::vector<std::string>& sources, const std::string& target);
