#include "editor/start_up.h"

#include "common/paths.h"
#include "common/private_folder.h"
#include "editor/widgets/app_title.h"

#include <exception>

std::string InstanceLockFolder() {
  // Beside the working folder, whatever the session: an editor started from a terminal, a
  // timer or another desktop finds the same lock as the first one and never shares its
  // working folder (closing would delete the other's pages).
  try {
    const std::string data = common::GetCommonAppDataFolder();
    // The lock file must not land wherever a link in place of the folder leads.
    if (!CreateWorkFolder(data, "Corvale").empty()) return {};
    return data + "/Corvale";
  } catch (const std::exception&) {
    return {};
  }
}

InstanceLock AcquireSingleInstance() { return InstanceLock::Acquire(InstanceLockFolder(), kAppTitle); }
