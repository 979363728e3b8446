#pragma once

#include "editor/book/user_config_input.h"

#include <QString>

#include <vector>

// Copies the file of every attachment of type "file" into `folder` under its stored
// name (lc::StoredAttachmentNames, with `storeFolder` the working folder's attachment
// folder), replacing what is there; nothing else goes into `folder`. Answers the rows
// with each file row naming its copy, as the viewer configuration must.
//
// Throws std::runtime_error naming the file and the system's reason when one cannot be
// copied (a missing file included): a book must not list an attachment that leads nowhere.
std::vector<UserConfigAttachment> CopyFileAttachments(const std::vector<UserConfigAttachment>& attachments,
                                                      const QString& folder, const QString& storeFolder);
