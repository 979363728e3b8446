#pragma once

#include <string>

namespace player {

// A scratch file that no other program can find or plant: made without any name in
// `folder` (the file system's unnamed files), or, where the file system has none, under a
// fresh name "<stem>-XXXXXX<suffix>" that is removed again at once. Its room goes back to
// the disk when the object goes, and also when the program dies or the machine stops
// (the system reclaims an unnamed file); the only name it may have had lay in `folder`
// for that instant, so a player puts it in the folder its lock guards.
class TempFile {
 public:
  // When the file cannot be made the object is not open and Error() says why.
  TempFile(const std::string& folder, const std::string& stem, const std::string& suffix);
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  bool IsOpen() const { return FFd >= 0; }
  // Open for reading and writing, mode 0600.
  int Fd() const { return FFd; }
  const std::string& Error() const { return FError; }

 private:
  int FFd = -1;
  std::string FError;
};

}  // namespace player
