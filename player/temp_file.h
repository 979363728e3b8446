#pragma once

#include <string>

namespace player {

// A scratch file that only this user can read or write, made under a name nobody can
// know beforehand (so nothing can be planted there), and removed again when the object
// goes.
class TempFile {
 public:
  // Creates "<folder>/<stem>-XXXXXX<suffix>" exclusively, mode 0600. When that fails the
  // object is not open and Error() says why.
  TempFile(const std::string& folder, const std::string& stem, const std::string& suffix);
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  bool IsOpen() const { return FFd >= 0; }
  int Fd() const { return FFd; }
  const std::string& Path() const { return FPath; }
  const std::string& Error() const { return FError; }

 private:
  int FFd = -1;
  std::string FPath;
  std::string FError;
};

}  // namespace player
