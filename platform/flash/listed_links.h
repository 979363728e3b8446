#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>

// What a book offers the user to open outside it, as its "files/userconfig/UserConfig.xml"
// lists it: its attachments, its logo's link and its presenter's mail address and web site.
// Nothing else of a book may reach the desktop, so that its script cannot choose where the
// user's click goes nor put what it knows of this machine into an address.
struct BookLinks {
  // File attachments, relative to the book's folder ("files/attachment/<name>", where the
  // book is published).
  QSet<QString> Files;
  // Web addresses, as the viewer makes them of the texts: "www.example.com" is
  // "http://www.example.com/", backslashes are slashes.
  QList<QUrl> WebAddresses;
  // Mail addresses, bare and in lower case.
  QSet<QString> MailAddresses;
};

// Empty when the book lists nothing or its configuration cannot be read.
BookLinks ListedLinks(const QString& bookFolder);

// A web address typed by the book's author as the viewer reads it; empty when the viewer
// would make no web link of it.
QUrl TypedWebAddress(const QString& typed);
// The bare mail address of a typed one ("mailto:" and fields after "?" dropped) in lower
// case; empty when it is no single plain address.
QString TypedMailAddress(const QString& typed);
