#pragma once

#include "editor/publish/html_page.h"  // CreateTemplatesFolder, the first step of the start-up
#include "platform/instance/instance_lock.h"

#include <string>

// Steps of the editor's start-up that run before its window exists.

// Where the single-instance lock lives: the user's runtime folder, else the data folder;
// empty when neither is known.
std::string InstanceLockFolder();

// The lock that keeps a second editor from starting, named after the application title.
InstanceLock AcquireSingleInstance();
