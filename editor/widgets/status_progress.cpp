/*
 * Hides the bar at 0 and 100 percent, and outside that range.
 */
#include "editor/widgets/status_progress.h"

#include <QProgressBar>

void ShowProgress(QProgressBar& bar, int percent) {
  bar.setValue(percent);
  bar.setVisible(percent > 0 && percent < 100);
}
