#pragma once

#include "editor/book/user_config_input.h"

#include <QString>

#include <vector>

// Copies the file of every attachment of type "file" into `folder` under its own file
// name, replacing what is there. Links are not copied; a file that is missing or cannot
// be copied is skipped without a word, and a file that already is the one in `folder` is
// left alone.
void CopyFileAttachments(const std::vector<UserConfigAttachment>& attachments, const QString& folder);
