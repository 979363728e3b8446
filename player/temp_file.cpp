#include "player/temp_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace player {

TempFile::TempFile(const std::string& folder, const std::string& stem, const std::string& suffix)
{
  std::string pattern = folder + "/" + stem + "-XXXXXX" + suffix;
  // mkostemps creates with O_EXCL and mode 0600.
  const int fd = ::mkostemps(pattern.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
  if (fd < 0) {
    FError = "Cannot create a temporary file in \"" + folder + "\": " + std::strerror(errno);
    return;
  }
  FFd = fd;
  FPath = pattern;
}

TempFile::~TempFile()
{
  if (FFd < 0) return;
  ::close(FFd);
  ::unlink(FPath.c_str());
}

}  // namespace player
