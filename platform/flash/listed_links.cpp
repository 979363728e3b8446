/*
 * Reads the book's UserConfig.xml the way ListedAttachments does, but gathers every link the book
 * offers: file attachments, other attachments as typed links, the logo link, and the presenter's
 * web site and mail address. Each element's own text builds up in `text` and is acted on at its
 * end tag, according to the path held in `open`. TypedWebAddress and TypedMailAddress turn what
 * the author typed into a link, and AddTypedLink picks between them by the "mailto:" prefix.
 */
#include "platform/flash/listed_links.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>

namespace {

// Far more than the configuration of the largest book; a larger file is no book's.
constexpr qint64 kLargestConfiguration = qint64{16} << 20;

QString LastPathPart(const QString& path) {
  const QStringList parts = path.trimmed().split(QRegularExpression(QStringLiteral("[\\\\/]")));
  return parts.isEmpty() ? QString() : parts.last();
}

// A scheme is a letter followed by letters, digits, '+', '.' or '-', then a colon.
bool HasScheme(const QString& text) {
  static const QRegularExpression kScheme(QStringLiteral("^[a-z][a-z0-9+.\\-]*:"),
                                          QRegularExpression::CaseInsensitiveOption);
  return kScheme.match(text).hasMatch();
}

// A typed link of the book: a mail address or a web address.
void AddTypedLink(const QString& typed, BookLinks& links) {
  const QString text = typed.trimmed();
  // A "mailto:" text can only become a mail address; every other text is tried as a web address.
  if (text.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive)) {
    const QString mail = TypedMailAddress(text);
    if (!mail.isEmpty()) links.MailAddresses.insert(mail);
    return;
  }
  const QUrl web = TypedWebAddress(text);
  if (!web.isEmpty()) links.WebAddresses << web;
}

}  // namespace

QUrl TypedWebAddress(const QString& typed) {
  QString text = typed.trimmed();
  if (text.isEmpty()) return {};
  if (!HasScheme(text)) text.prepend(QStringLiteral("http://"));
  const QString scheme = text.left(text.indexOf(QLatin1Char(':'))).toLower();
  if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return {};
  // Browsers read a backslash before the query as a slash in web addresses.
  const qsizetype query = text.indexOf(QRegularExpression(QStringLiteral("[?#]")));
  const qsizetype end = query < 0 ? text.size() : query;
  for (qsizetype i = 0; i < end; ++i)
    if (text[i] == QLatin1Char('\\')) text[i] = QLatin1Char('/');
  const QUrl url(text, QUrl::TolerantMode);
  if (!url.isValid() || url.host().isEmpty()) return {};
  return url;
}

QString TypedMailAddress(const QString& typed) {
  QString address = typed.trimmed();
  if (address.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive)) address = address.mid(7);
  // Without '?', indexOf gives -1 and left(-1) keeps the whole string.
  address = address.left(address.indexOf(QLatin1Char('?'))).trimmed();
  // Exactly one '@', with no space, ',', ';', '?' or '&' on either side, so a list of addresses is
  // refused.
  static const QRegularExpression kPlain(QStringLiteral("^[^\\s@,;?&]+@[^\\s@,;?&]+$"));
  return kPlain.match(address).hasMatch() ? address.toLower() : QString();
}

BookLinks ListedLinks(const QString& bookFolder) {
  BookLinks links;
  QFile file(bookFolder + QStringLiteral("/files/userconfig/UserConfig.xml"));
  if (file.size() > kLargestConfiguration || !file.open(QIODevice::ReadOnly)) return links;
  QXmlStreamReader xml(&file);
  QString type;
  QString path;
  QString text;
  QStringList open;  // the elements we stand in, outermost first
  const QStringList attachment = {"Properties", "Attachments", "Attachment"};
  while (!xml.atEnd()) {
    const QXmlStreamReader::TokenType token = xml.readNext();
    if (token == QXmlStreamReader::StartElement) {
      open << xml.name().toString();
      // Clearing at each start tag and each end tag leaves `text` holding only a leaf element's
      // content when its end tag arrives.
      text.clear();
      if (open == attachment) {
        type.clear();
        path.clear();
      }
    } else if (token == QXmlStreamReader::Characters) {
      text += xml.text();
    } else if (token == QXmlStreamReader::EndElement) {
      // True for a direct child of Properties/Attachments/Attachment, such as its Type or
      // Pathname.
      const bool inAttachment = open.size() == 4 && open.mid(0, 3) == attachment;
      if (inAttachment && open.last() == QLatin1String("Type")) {
        type = text;
      } else if (inAttachment && open.last() == QLatin1String("Pathname")) {
        path = text;
      } else if (open == attachment) {
        if (type.trimmed().compare(QLatin1String("file"), Qt::CaseInsensitive) == 0) {
          const QString name = LastPathPart(path);
          if (!name.isEmpty() && name != QLatin1String(".") && name != QLatin1String(".."))
            links.Files.insert(QStringLiteral("files/attachment/") + name);
        } else {
          AddTypedLink(path, links);
        }
      } else if (open == QStringList{"Properties", "Logo", "Link"} ||
                 open == QStringList{"Properties", "Presenter", "WebSite"}) {
        AddTypedLink(text, links);
      } else if (open == QStringList{"Properties", "Presenter", "Email"}) {
        const QString mail = TypedMailAddress(text);
        if (!mail.isEmpty()) links.MailAddresses.insert(mail);
      }
      if (!open.isEmpty()) open.removeLast();
      text.clear();
    }
  }
  return links;
}
