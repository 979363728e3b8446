#pragma once

#include <QSet>
#include <QString>

// The files a book offers the user to open outside it: its file attachments, as its
// "files/userconfig/UserConfig.xml" lists them, given as paths relative to the book's
// folder ("files/attachment/<name>", where the book is published). Empty when the book
// lists none or its configuration cannot be read.
QSet<QString> ListedAttachments(const QString& bookFolder);
