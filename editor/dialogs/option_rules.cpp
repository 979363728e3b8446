#include "editor/dialogs/option_rules.h"

#include "platform/imaging/scaled_side.h"

#include <QList>
#include <QStringView>

namespace {

bool IsLetterOrDigit(QChar c) { return c.isLetterOrNumber(); }

// Unquoted local parts may hold these signs besides letters, digits and dots.
bool IsLocalSign(QChar c) { return c.unicode() < 0x80 && QStringView(u"!#$%&'*+/=?^_`{|}~-").contains(c); }

// Dots only between characters, never two side by side.
bool HasLoneDots(QStringView part) { return !part.startsWith(u'.') && !part.endsWith(u'.') && !part.contains(u".."); }

bool IsLocalPart(QStringView local) { return !local.isEmpty() && local.size() <= 64 && HasLoneDots(local); }

// The characters are known good (IsValidEmailChars); a label has no sign but inner hyphens.
bool IsDomainLabel(QStringView label) {
  if (label.isEmpty() || label.size() > 63 || label.startsWith(u'-') || label.endsWith(u'-')) return false;
  for (const QChar c : label)
    if (!IsLetterOrDigit(c) && c != u'-') return false;
  return true;
}

bool IsDomain(QStringView domain) {
  if (domain.size() > 253 || !HasLoneDots(domain)) return false;
  const QList<QStringView> labels = domain.split(u'.');
  if (labels.size() < 2) return false;
  for (const QStringView label : labels)
    if (!IsDomainLabel(label)) return false;
  const QStringView top = labels.last();
  bool allDigits = true;
  for (const QChar c : top) allDigits = allDigits && c.isDigit();
  return top.size() >= 2 && !allDigits;
}

// Both sizes are found alike: a wide or square picture that reaches the width limit is
// brought down to it first, then a picture that is still upright and reaches the height limit
// is brought down to that.
QSize Limited(QSize picture, int widthLimit, int heightLimit) {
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

bool IsValidEmailChars(QStringView text) {
  for (const QChar c : text)
    if (!IsLetterOrDigit(c) && !IsLocalSign(c) && c != u'.') return false;
  return true;
}

bool IsValidEmail(const QString& s) {
  const qsizetype p = s.indexOf(QLatin1Char('@'));
  if (p < 0) return false;
  const QStringView local = QStringView(s).left(p);
  const QStringView domain = QStringView(s).mid(p + 1);
  if (!IsLocalPart(local) || !IsDomain(domain)) return false;
  return IsValidEmailChars(local) && IsValidEmailChars(domain);
}

QString WebSiteWithScheme(const QString& typed) {
  const QString probe = typed.trimmed().toLower();
  if (probe.isEmpty()) return QString();
  for (const char* scheme : {"http://", "http:\\\\", "https://", "https:\\\\"}) {
    if (probe.startsWith(QLatin1String(scheme))) return typed;
  }
  return QStringLiteral("http://") + typed;
}

QSize LogoSize(QSize picture) { return Limited(picture, 300, 200); }

QSize PhotoSize(QSize picture) { return Limited(picture, 300, 300); }

QString TemplatePictureName(bool showLogo, bool showAuthorInfo, bool showSlideList) {
  // Indexed by logo, author info and slide list as bits 2, 1 and 0.
  static constexpr int kNumbers[8] = {2, 6, 7, 3, 8, 4, 5, 1};
  const int index = (showLogo ? 4 : 0) | (showAuthorInfo ? 2 : 0) | (showSlideList ? 1 : 0);
  return QStringLiteral("Templates/template%1.jpg").arg(kNumbers[index]);
}
