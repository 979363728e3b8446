#pragma once

#include <QByteArray>

// "UserConfig.js": the configuration as a JavaScript string, for a book opened from disk
// in a browser that will not read the XML file itself. The viewer reads the global
// LeafcastUserConfig that the script sets.
QByteArray UserConfigScript(const QByteArray& xml);
