#pragma once

#include <string>
#include <string_view>

class QString;
class QWidget;

namespace common {

// Turns a filter of the form "PDF files|*.pdf|All files|*.*" into Qt's
// "PDF files (*.pdf);;All files (*.*)"; a filter without "|" is taken as Qt's already.
QString ConvertFileFilter(std::string_view filter);

// The open-file dialog, starting in the folder of `fileName` or else the documents folder.
// Confirmed: `fileName` becomes the chosen file, or with `multiSelect` all chosen files
// joined by "|"; cancelled: `fileName` becomes empty. Returns whether it was confirmed.
bool SelectOpenFile(std::string& fileName, std::string_view defaultExt, std::string_view filter, bool multiSelect);

// The folder picker, opening on `folder` when that exists, else on `root`. Returns whether
// a folder was chosen; then `folder` holds it. A `folder` that does not exist is emptied.
bool BrowseForFolder(QWidget* owner, const std::string& title, const std::string& root, std::string& folder);

}  // namespace common
