#pragma once

#include <chrono>

// How long the editor waits for the page renderer. The renderer answers within these or is
// taken for hung: it is then stopped and nothing more is asked of it.
struct TConnectorTimeouts {
  std::chrono::milliseconds StartUp{15000};
  std::chrono::milliseconds Request{60000};
};
