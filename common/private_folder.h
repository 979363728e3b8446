#pragma once

#include <string>

// Creates `folder` with every missing parent. Folders made here are private to the user
// (mode 0700): the folders of both programs hold the user's book. An existing folder of the user
// is made private too; one that is a link, or belongs to someone else, is left alone and
// counts as unusable. Returns whether the folder is there to be used.
bool CreatePrivateFolder(const std::string& folder);
