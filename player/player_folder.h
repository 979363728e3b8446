#pragma once

#include "platform/unique_fd.h"

#include <string>

namespace player {

// The folder one running player unpacks its book into: "<data folder>/Preview-XXXXXX",
// made fresh under a name nobody can know beforehand, private to the user, and removed
// when the object goes. Players of the same user run side by side, each in its own folder.
//
// A running player holds a lock on its folder; the lock goes with the process, however it
// ends. Making a folder first removes the folders whose player holds no lock any more (one
// that crashed or was killed), and never one of a player still running.
class PlayerFolder {
 public:
  explicit PlayerFolder(const std::string& dataDir);
  ~PlayerFolder();
  PlayerFolder(const PlayerFolder&) = delete;
  PlayerFolder& operator=(const PlayerFolder&) = delete;

  // Empty when the folder could not be made; Error() then says why.
  const std::string& Path() const { return FPath; }
  const std::string& Error() const { return FError; }
  // Removes the folder and everything in it now; the object keeps nothing then.
  void Remove();

 private:
  std::string FDataDir;
  std::string FPath;
  std::string FError;
  platform::UniqueFd FLock;  // the folder itself, locked while this player runs
};

// The prefix of every player's folder in the data folder.
inline constexpr char kPlayerFolderPrefix[] = "Preview-";

}  // namespace player
