#pragma once

#include "common/path_moves.h"

#include <QString>

// A new output made beside the one it replaces: a hidden folder or file next to the
// target, which takes the target's place only once it is complete. Until then an
// existing output stays as it was, and a run that fails leaves nothing of its own behind.
class StagedOutput {
 public:
  enum class Kind { Folder, File };

  // Reserves a fresh name beside `target` and makes the empty folder or file there.
  // What an earlier run that stopped at any point left beside `target` is resolved first
  // (ResolveStagedLeftovers). Throws std::runtime_error when nothing can be made in the
  // target's folder.
  StagedOutput(const QString& target, Kind kind, common::TPathMoves moves = common::SystemPathMoves());
  // Removes the staged output unless it was put in place.
  ~StagedOutput();
  StagedOutput(const StagedOutput&) = delete;
  StagedOutput& operator=(const StagedOutput&) = delete;

  const QString& Path() const { return FPath; }

  // Puts the staged output in the target's place, in one step where the file system can
  // exchange two names, and removes what was there. When that fails, the old output is
  // put back and std::runtime_error is thrown.
  void Commit();

 private:
  QString FTarget;
  common::TPathMoves FMoves;
  QString FPath;
  bool FCommitted = false;
};

// Resolves what a staged output of `target` that stopped at any point (the program ended
// during it) left beside `target`: a target whose name stands empty gets the old output back,
// whole, and every hidden sibling a staged output makes (".<name>.new", ".<name>.old", and
// those numbered "-2" and on) goes. Throws std::runtime_error when the old output cannot be
// put back.
void ResolveStagedLeftovers(const QString& target, const common::TPathMoves& moves = common::SystemPathMoves());
