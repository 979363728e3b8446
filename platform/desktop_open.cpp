/*
 * Passes the URL unchanged to QDesktopServices::openUrl and returns its result.
 */
#include "platform/desktop_open.h"

#include <QDesktopServices>
#include <QUrl>

namespace platform {

bool OpenWithDesktop(const QUrl& url) { return QDesktopServices::openUrl(url); }

}  // namespace platform
