#pragma once

#include <QString>

// Facing-page turns timed in the player's own window: an EXE book of upright pages is
// made from the built player and run as its own program, whose web engine is asked over
// its remote-debugging socket to turn pages and report the gaps between frames.
struct PlayerTurns {
  bool ok = false;
  QString error;
  double idleFrame = 0;     // ms, the longest gap with nothing moving
  double longestFrame = 0;  // ms, the longest gap of all turns but the first
  double medianFrame = 0;   // ms, the median gap of the same turns
};

PlayerTurns TimePlayerTurns(const QString &playerExe, int turns);
