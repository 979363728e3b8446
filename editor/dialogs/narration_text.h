#pragma once

#include <QString>

#include <cstdint>

// Texts of the narration dialog.
namespace narration {

// A text of the UI string table.
QString UiText(int index);

// "hh:mm:ss", each part with two digits at least.
QString FormatSeconds(std::int32_t seconds);

// A line of the page list: "01. [00:00:00] page 1" for page index 0; from the tenth page
// on the number has no leading zero.
QString PageLine(int index, std::int32_t playTime, const QString& infoText);

}  // namespace narration
