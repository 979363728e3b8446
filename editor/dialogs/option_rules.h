#pragma once

#include <QSize>
#include <QString>
#include <QStringView>

// The rules of the option dialog, apart from its widgets.

// An e-mail address of the usual form, on the text as typed: a local part, one "@" and a
// domain of at least two labels. The local part is letters, digits and the signs mail
// allows unquoted ("+", "_", "-", "'" and the like), with dots between them; a domain label
// is letters, digits and inner hyphens, and the last label has at least two characters and
// is not all digits. Letters of any script count. Blanks, a second "@", dots at either end
// of a part or side by side are refused.
bool IsValidEmail(const QString& s);
// Whether every character may stand in an address: letters and digits of any script, dots
// and the signs mail allows unquoted. Blanks, "@", quotes, brackets and the like may not.
// An empty text passes; IsValidEmail asks this of both parts.
bool IsValidEmailChars(QStringView text);

// A web site as stored: "http://" put in front unless the text, trimmed and in lower
// case, starts with a web scheme (http or https, with "//" or "\\"). An empty field (or
// one of blanks) stays empty. Otherwise the text is kept as typed.
QString WebSiteWithScheme(const QString& typed);

// The size the logo is saved at: landscape and square logos at most 300 pixels wide,
// upright ones at most 200 high; smaller ones keep their size.
QSize LogoSize(QSize picture);
// The size the presenter's photo is saved at: the longer side at most 300 pixels.
QSize PhotoSize(QSize picture);

// The sample picture of the viewer's layout for the three show flags, relative to the
// program folder ("Templates/template1.jpg" to "Templates/template8.jpg").
QString TemplatePictureName(bool showLogo, bool showAuthorInfo, bool showSlideList);
