/*
 * Decides what a text names: a web address, an existing document or folder, or nothing. Only the
 * first two are handed to the desktop opener, and anything the desktop would run yields an empty
 * URL.
 */
#include "common/run_in_app_folder.h"

#include "common/paths.h"
#include "platform/ascii_case.h"
#include "platform/desktop_open.h"

#include <QFileInfo>

namespace common {

namespace {

bool StartsWithScheme(std::string_view text, std::string_view scheme) {
  return text.size() > scheme.size() && platform::SameText(text.substr(0, scheme.size()), scheme);
}

// Files the desktop would run rather than show.
bool IsLauncher(const QFileInfo& info) {
  static const char* const kRunnable[] = {"desktop", "exe", "com", "bat", "cmd", "msi", "jar", "sh", "appimage", "run"};
  // An executable file is refused whatever its suffix. Otherwise the part after the last dot is
  // checked without case, so "notes.SH" is refused too.
  if (info.isFile() && info.isExecutable()) return true;
  const std::string suffix = info.suffix().toStdString();
  for (const char* ext : kRunnable)
    if (platform::SameText(suffix, ext)) return true;
  return false;
}

}  // namespace

QUrl ResolveOpenTarget(std::string_view file) {
  file = platform::TrimControl(file);
  if (file.empty()) return {};
  if (StartsWithScheme(file, "http://") || StartsWithScheme(file, "https://") || StartsWithScheme(file, "mailto:")) {
    const QUrl url(QString::fromUtf8(file.data(), static_cast<qsizetype>(file.size())), QUrl::StrictMode);
    return url.isValid() ? url : QUrl();
  }
  // Only a leading '/' marks a path as absolute; any other path is taken from the program folder.
  const std::string path = file.front() == '/' ? std::string(file) : AppFilePath(file);
  const QFileInfo info(QString::fromStdString(path));
  if (!info.exists() || IsLauncher(info)) return {};
  return QUrl::fromLocalFile(info.absoluteFilePath());
}

bool RunInAppFolder(std::string_view file, std::string_view /*parameters*/) {
  const QUrl url = ResolveOpenTarget(file);
  return !url.isEmpty() && platform::OpenWithDesktop(url);
}

}  // namespace common
