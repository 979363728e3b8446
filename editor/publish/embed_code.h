#pragma once

#include <QString>

// The HTML fragment that embeds a published book in a web page of the user's own: the
// viewer draws the book inside the element that holds its script tag, and reads the book
// from the folder "files" beside the script. The fragment is the same for every book.
QString EmbedCode();
