#pragma once

#include "platform/instance/instance_lock.h"

#include <string>

// Steps of the editor's start-up that run before its window exists.

// The shared templates folder <data folder>/Corvale/qvl/Templates/, made with its missing
// parents. Nothing reads it; later versions expect it to be there. A user without a
// data folder gets none (the main window reports that problem).
void CreateTemplatesFolder();

// Where the single-instance lock lives: the user's runtime folder, else the data folder;
// empty when neither is known.
std::string InstanceLockFolder();

// The lock that keeps a second editor from starting, named after the application title.
InstanceLock AcquireSingleInstance();
