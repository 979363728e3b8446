#pragma once

#include <QString>

// The text with every character removed that an XML 1.0 document cannot hold (control
// characters other than tab, line feed and carriage return; unpaired surrogates;
// U+FFFE and U+FFFF). Such characters would make the whole file unreadable.
QString XmlSafeText(const QString& text);
