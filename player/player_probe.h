#pragma once

namespace player {

class TfrmPreview;

// A hook for tests that run a whole EXE book: when the environment variable
// LEAFCAST_PLAYER_PROBE names a file, the player writes one JSON line about its window
// there once the book has opened, one after the viewer's request for full screen and one
// after its request to leave it, and then closes the window. Returns whether the hook runs.
bool StartProbeWhenAsked(TfrmPreview& form);

}  // namespace player
