/*
 * Turns a drop's URLs into the local paths of existing regular files. When a filter is given, it
 * keeps only names whose upper-cased extension occurs somewhere inside the upper-cased filter.
 */
#include "common/dropped_files.h"

#include "common/paths.h"
#include "platform/ascii_case.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace common {

void GetDroppedFiles(std::vector<std::string>& result, const QMimeData* drop, std::string_view filter) {
  result.clear();
  if (drop == nullptr || !drop->hasUrls()) return;
  const std::string wanted = platform::AsciiUpper(platform::TrimControl(filter));
  for (const QUrl& url : drop->urls()) {
    if (!url.isLocalFile()) continue;
    const QString path = url.toLocalFile();
    if (!QFileInfo(path).isFile()) continue;
    const std::string name = path.toStdString();
    if (!wanted.empty()) {
      const std::string ext = platform::AsciiUpper(ExtractFileExt(platform::TrimControl(name)));
      // With filter ".pdf|.txt", "a.txt" gives ".TXT", which is found, so it is kept; "a.xls"
      // gives ".XLS", which is not found.
      if (ext.empty() || wanted.find(ext) == std::string::npos) continue;
    }
    result.push_back(name);
  }
}

}  // namespace common
