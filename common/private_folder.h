#pragma once

#include <string>

// Creates `folder` with every missing parent. Folders made here are private to the user
// (mode 0700): the folders of both programs hold the user's book. An existing folder of
// the user is made private too; one that is a link, or belongs to someone else, is left
// alone and counts as unusable. Returns whether the folder is there to be used.
bool CreatePrivateFolder(const std::string& folder);

// Creates the folder `below` (a relative path) inside the existing folder `base` the same
// way, and checks every folder of `below`, not only the last: each must be a real folder
// of the user, since one that is a link or someone else's would hand the book, and what
// closing deletes, to whoever controls it. Empty when the folder can be used, else a
// message naming the folder that cannot be used and why.
std::string CreateWorkFolder(const std::string& base, const std::string& below);
