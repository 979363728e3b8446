#include "editor/publish/embed_code.h"

// Full screen needs no attribute on an element of the page itself; only a frame around
// the page can forbid it, hence the note in the fragment. The height has a floor because
// a page whose own height is not set gives an element of 100% no height at all.
QString EmbedCode() {
  return QStringLiteral(
      "<!-- The book plays inside this element. Put Presenter.js and the folder \"files\" of -->\n"
      "<!-- the published book beside the page. Full screen is allowed; when the page is -->\n"
      "<!-- shown in a frame, give that frame the attribute allowfullscreen. -->\n"
      "<div id=\"Presente\" style=\"width:100%;height:100%;min-height:600px\">\n"
      "<script src=\"Presenter.js\"></script>\n"
      "</div>");
}
