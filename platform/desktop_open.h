#pragma once

class QUrl;

namespace platform {

// Hands a web address or a local file to the desktop's default handler. The URL travels as
// one argument to the handler; no shell sees it. False when no handler could be started.
bool OpenWithDesktop(const QUrl& url);

}  // namespace platform
