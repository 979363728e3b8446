#pragma once

#include <sys/types.h>
#include <unistd.h>

// Whether pages of the web engine may use the network at all. Our programs only ever play
// local movies: Closed. Tests that stand in for the user's browser, loading a published
// book from a local web server, need it Open.
enum class EngineNetwork { Closed, Open };

// Must run before the application object exists. The web engine's sandbox cannot
// start for the root user; for root only, the engine runs without it.
void PrepareWebEngine(uid_t effectiveUser = ::geteuid(), EngineNetwork network = EngineNetwork::Closed);
