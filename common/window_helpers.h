#pragma once

class QWidget;

namespace common {

// Places the form in the middle of its screen (the whole screen, not only the work area).
void CenterOnScreen(QWidget* form);

}  // namespace common
