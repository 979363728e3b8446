#pragma once

#include <string_view>

#include <QUrl>

namespace common {

// What RunInAppFolder would hand to the desktop: a web address (http, https, mailto) or an
// existing document or folder (a relative path counts from the program folder); an empty
// URL for anything else, above all for programs and launchers, which are never started.
QUrl ResolveOpenTarget(std::string_view file);

// Opens a web address or document with the desktop's default handler. `parameters` are
// accepted for callers' sake but never passed on: documents take none, and nothing here
// starts a program. Returns whether the target was handed to the desktop.
bool RunInAppFolder(std::string_view file, std::string_view parameters = {});

}  // namespace common
