#include "editor/option_rules.h"

#include "platform/imaging/scaled_side.h"

namespace {

bool IsEmailChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' || u == '.' ||
           u == '_';
}

// Step 2 of both size rules first limits the width of a wide or square picture, then step
// 3 the height of an upright one.
QSize Limited(QSize picture, int widthLimit, int heightLimit)
{
    int W = picture.width();
    int H = picture.height();
    if (W >= H && W >= widthLimit) {
        H = lc::ScaledSide(H, widthLimit, W);
        W = widthLimit;
    }
    if (H > W && H >= heightLimit) {
        W = lc::ScaledSide(W, heightLimit, H);
        H = heightLimit;
    }
    return {W, H};
}

}  // namespace

bool IsValidEmailChars(const QString& text)
{
    for (const QChar c : text)
        if (!IsEmailChar(c))
            return false;
    return true;
}

bool IsValidEmail(const QString& s)
{
    const qsizetype p = s.indexOf(QLatin1Char('@'));
    if (p < 0)
        return false;
    if (s.contains(QLatin1String("..")))
        return false;
    const QString local = s.left(p);
    const QString domain = s.mid(p + 1);
    if (local.isEmpty())
        return false;
    if (domain.size() < 4)
        return false;
    // d is the place of the first dot, counted from 1, so the domain needs at least three
    // characters after that dot: "x.com" gives d = 2 with size 5 and passes, while "x.co" gives d
    // = 2 with size 4 and fails.
    const qsizetype d = domain.indexOf(QLatin1Char('.')) + 1;  // 1-based; 0 when none
    if (d == 0 || d >= domain.size() - 2)
        return false;
    return IsValidEmailChars(local) && IsValidEmailChars(domain);
}

QString WebSiteWithScheme(const QString& typed)
{
    const QString probe = typed.trimmed().toLower();
    if (probe.isEmpty())
        return QString();
    for (const char* scheme : {"http://", "http:\\\\", "https://", "https:\\\\"}) {
        if (probe.startsWith(QLatin1String(scheme)))
            return typed;
    }
    return QStringLiteral("http://") + typed;
}

QSize LogoSize(QSize picture)
{
    // The width is capped at 300 and the height at 200, so a 100 x 150 picture comes back
    // unchanged.
    return Limited(picture, 300, 200);
}

QSize PhotoSize(QSize picture)
{
    return Limited(picture, 300, 300);
}

QString TemplatePictureName(bool showLogo, bool showAuthorInfo, bool showSlideList)
{
    // Indexed by logo, author info and slide list as bits 2, 1 and 0.
    static constexpr int kNumbers[8] = {2, 6, 7, 3, 8, 4, 5, 1};
    // The logo alone gives index 4, so kNumbers[4] and "Templates/template8.jpg".
    const int index = (showLogo ? 4 : 0) | (showAuthorInfo ? 2 : 0) | (showSlideList ? 1 : 0);
    return QStringLiteral("Templates/template%1.jpg").arg(kNumbers[index]);
}
