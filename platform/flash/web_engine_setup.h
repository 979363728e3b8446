#pragma once

#include <sys/types.h>
#include <unistd.h>

// Must run before the application object exists. The web engine's sandbox cannot
// start for the root user; for root only, the engine runs without it.
void PrepareWebEngine(uid_t effectiveUser = ::geteuid());
