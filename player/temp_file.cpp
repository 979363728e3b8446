#include "player/temp_file.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace player {

TempFile::TempFile(const std::string& folder, const std::string& stem, const std::string& suffix) {
  // O_EXCL: the file can never be given a name later either.
  int fd = ::open(folder.c_str(), O_TMPFILE | O_EXCL | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
    std::string pattern = folder + "/" + stem + "-XXXXXX" + suffix;
    // mkostemps creates with O_EXCL and mode 0600.
    fd = ::mkostemps(pattern.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
    if (fd >= 0) ::unlink(pattern.c_str());
  }
  if (fd < 0) {
    FError = "Cannot create a temporary file in \"" + folder + "\": " + std::strerror(errno);
    return;
  }
  FFd = fd;
}

TempFile::~TempFile() {
  if (FFd >= 0) ::close(FFd);
}

}  // namespace player
