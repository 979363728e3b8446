// Build step: gives a program built with a resource section its icon, replacing whatever
// table the section held.
//   leafcast_resource_tool PROGRAM ICON_FILE
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

#include "platform/resources/icon_file.h"
#include "platform/resources/resource_update.h"

namespace {

// Prints the failed step with the errno text and gives exit status 1, the same status as an
// unusable icon file; a wrong argument count gives 2.
int Fail(const char* step, int error) {
  std::cerr << "leafcast_resource_tool: " << step << ": " << std::strerror(error) << '\n';
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: leafcast_resource_tool PROGRAM ICON_FILE\n";
    return 2;
  }
  std::ifstream in(argv[2], std::ios::binary);
  const std::vector<std::uint8_t> icon{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // A file larger than kMaxIconFileSize is refused before parsing. A file that could not be opened
  // reads as no bytes, and the is_open test reports it with the same message.
  const auto file = icon.size() <= kMaxIconFileSize ? ReadIconFile(icon) : std::nullopt;
  if (!in.is_open() || !file) {
    std::cerr << "leafcast_resource_tool: " << argv[2] << " is no usable icon file\n";
    return 1;
  }

  ResourceUpdate update;
  // deleteExisting is true, so the program ends up with only the resources put below. Any return
  // before Commit drops the update, which leaves the file as it was.
  if (int error = update.Begin(argv[1], true)) return Fail(argv[1], error);
  for (std::size_t i = 0; i < file->entries.size(); ++i) {
    // Images are numbered from 1 in the order of the icon file's entries.
    const auto id = ResourceName::Number(static_cast<std::uint16_t>(i + 1));
    if (int error = update.Put(ResourceName::Number(kRtIcon), id, kIconLanguage, IconImage(icon, file->entries[i]))) {
      return Fail("icon image", error);
    }
  }
  const auto group = SerializeIconGroup(MakeIconGroup(*file, file->reserved, file->type));
  if (int error =
          update.Put(ResourceName::Number(kRtGroupIcon), ResourceName::Text(kMainIconName), kIconLanguage, group)) {
    return Fail("icon group", error);
  }
  if (int error = update.Commit()) return Fail(argv[1], error);
  return 0;
}
