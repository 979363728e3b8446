/*
 * Loads the program file as a resource module, takes its group icon under kMainIconName as ICO
 * bytes and decodes every image into one QIcon, or returns a null icon when either step fails.
 */
#include "player/main_icon.h"

#include "platform/resources/icon_file.h"
#include "platform/resources/resource_module.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QPixmap>

namespace player {

QIcon LoadMainIcon(const std::string& programFile) {
  ResourceModule module;
  if (module.Load(programFile) != 0) return {};
  const auto bytes = ExtractGroupIcon(module, ResourceName::Text(kMainIconName));
  if (!bytes) return {};

  QByteArray data(reinterpret_cast<const char*>(bytes->data()), static_cast<qsizetype>(bytes->size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "ico");
  QIcon icon;
  for (int i = 0; i < reader.imageCount(); ++i) {
    // A failed jump ends the loop but keeps the sizes already added; an unreadable image is just
    // skipped.
    if (!reader.jumpToImage(i)) break;
    const QImage image = reader.read();
    if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
  }
  return icon;
}

}  // namespace player
