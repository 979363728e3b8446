#include "editor/start_up.h"

#include "common/paths.h"
#include "editor/app_title.h"

#include <cstdlib>
#include <exception>

std::string InstanceLockFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/')
    return runtime;
  try {
    return common::GetCommonAppDataFolder();
  } catch (const std::exception&) {
    return {};
  }
}

InstanceLock AcquireSingleInstance() { return InstanceLock::Acquire(InstanceLockFolder(), kAppTitle); }
