// Stands in for the player in the EXE book tests: it looks at its own file the way the
// player does and reports what it found, one line each:
//   archive <size> <entry count>   or   archive none
//   entry <name>                   for every archive entry
//   icon <size> <crc32 in hex>     or   icon none
#include <zip.h>
#include <zlib.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/resources/appended_package.h"
#include "platform/resources/icon_file.h"
#include "platform/resources/resource_module.h"

namespace {

void ReportArchive(const std::string& self) {
  FileRange where;
  if (LocateAppendedArchive(self, where) != 0) {
    std::printf("archive none\n");
    return;
  }
  std::vector<char> bytes(where.size);
  std::ifstream in(self, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(where.offset));
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
  if (!archive) {
    if (source) zip_source_free(source);
    std::printf("archive unreadable\n");
    return;
  }
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  std::printf("archive %llu %lld\n", static_cast<unsigned long long>(where.size), static_cast<long long>(count));
  for (zip_int64_t i = 0; i < count; ++i) std::printf("entry %s\n", zip_get_name(archive, i, 0));
  zip_discard(archive);
}

void ReportIcon(const std::string& self) {
  ResourceModule module;
  const auto icon = module.Load(self) == 0 ? ExtractGroupIcon(module, ResourceName::Text(kMainIconName)) : std::nullopt;
  if (!icon) {
    std::printf("icon none\n");
    return;
  }
  const uLong crc = crc32(crc32(0, nullptr, 0), icon->data(), static_cast<uInt>(icon->size()));
  std::printf("icon %zu %08lx\n", icon->size(), crc);
}

}  // namespace

int main() {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  ReportArchive(self);
  ReportIcon(self);
  return 0;
}
