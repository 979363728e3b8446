#pragma once

#include "editor/publish/html_page.h"  // CreateTemplatesFolder, the first step of the start-up
#include "platform/instance/instance_lock.h"

#include <string>

// Steps of the editor's start-up that run before its window exists.

// Where the single-instance lock lives: the folder that holds the working folder, one per
// user's working folder whatever the environment; empty when that folder is unknown or
// cannot be used (the start-up then refuses on the working folder itself).
std::string InstanceLockFolder();

// The lock that keeps a second editor from starting, named after the application title.
InstanceLock AcquireSingleInstance();
