#pragma once

#include <QLoggingCategory>

// What the movie control and its page refuse or stop, and what the movie's script reports.
Q_DECLARE_LOGGING_CATEGORY(lcMovie)
