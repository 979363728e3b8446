#pragma once

#include "editor/book/user_config_input.h"

#include <QString>

#include <vector>

namespace lc {
class TStepList;
}
namespace editor {
class TcdSettings;
}

// One entry of the page list: the thumbnail's file name (the page picture) and caption.
struct UserConfigPageListEntry {
  QString fileName;
  QString caption;
};

// Gathers what the viewer configuration is made of from the main window's state: entry i
// of the page list goes with step i of the book. Throws std::out_of_range when the book
// has fewer steps than the page list has entries.
UserConfigInput CollectUserConfigInput(const std::vector<UserConfigPageListEntry>& pageList, const lc::TStepList& steps,
                                       const editor::TcdSettings& settings,
                                       std::vector<UserConfigAttachment> attachments, const QString& logoDir);
