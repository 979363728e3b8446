#include "common/dropped_files.h"

#include "common/paths.h"
#include "platform/ascii_case.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace common {

namespace {

// ".jpg;*.png .bmp" -> ".JPG", ".PNG", ".BMP"
std::vector<std::string> FilterExtensions(std::string_view filter)
{
  std::vector<std::string> extensions;
  const std::string upper = platform::AsciiUpper(filter);
  size_t i = upper.find('.');
  while (i != std::string::npos) {
    size_t end = upper.find_first_of(".;,| *\t", i + 1);
    if (end - i > 1 || end == std::string::npos) extensions.push_back(upper.substr(i, end - i));
    i = end == std::string::npos ? end : upper.find('.', end);
  }
  return extensions;
}

}  // namespace

void GetDroppedFiles(std::vector<std::string>& result, const QMimeData* drop, std::string_view filter)
{
  result.clear();
  if (drop == nullptr || !drop->hasUrls()) return;
  const std::vector<std::string> wanted = FilterExtensions(filter);
  for (const QUrl& url : drop->urls()) {
    if (!url.isLocalFile()) continue;
    const QString path = url.toLocalFile();
    if (!QFileInfo(path).isFile()) continue;
    const std::string name = path.toStdString();
    if (!platform::TrimControl(filter).empty()) {
      const std::string ext = platform::AsciiUpper(ExtractFileExt(platform::TrimControl(name)));
      bool accepted = false;
      for (const std::string& w : wanted) accepted = accepted || (!ext.empty() && w == ext);
      if (!accepted) continue;
    }
    result.push_back(name);
  }
}

}  // namespace common
