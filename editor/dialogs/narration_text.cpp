/*
 * Formats texts for the narration dialog: UI strings by index, play times as hh:mm:ss, and
 * numbered page lines.
 */
#include "editor/dialogs/narration_text.h"

#include "common/ui_strings.h"

namespace narration {

namespace {

QString TwoDigits(std::int32_t value) {
  return value < 10 ? QStringLiteral("0") + QString::number(value) : QString::number(value);
}

}  // namespace

// at() throws std::out_of_range for an index outside the table.
QString UiText(int index) { return QString::fromStdString(common::UiStrings.at(std::size_t(index))); }

// Hours are not wrapped: 3725 gives "01:02:05", and 360000 gives "100:00:00".
QString FormatSeconds(std::int32_t seconds) {
  return TwoDigits(seconds / 3600) + QLatin1Char(':') + TwoDigits((seconds / 60) % 60) + QLatin1Char(':') +
         TwoDigits(seconds % 60);
}

QString PageLine(int index, std::int32_t playTime, const QString& infoText) {
  return TwoDigits(index + 1) + QStringLiteral(". [") + FormatSeconds(playTime) + QStringLiteral("] ") + infoText;
}

}  // namespace narration
