#pragma once

class QProgressBar;

// Shows `percent` on a status bar that is there only while something is in progress: an
// empty bar would look like an edit field.
void ShowProgress(QProgressBar& bar, int percent);
